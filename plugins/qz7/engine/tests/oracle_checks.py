"""What the engine's numpy and scipy checks share: failures are collected, not raised, so that
one run reports every check; the exit status says whether any failed."""
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def exit_status():
    if failures:
        print(f"{len(failures)} failures")
        return 1
    return 0
