"""A test program that answers each request line on its input with one line of numbers, as the
products' coefficient dumps do; the oracle tests talk to it through LineDump."""
import subprocess


class LineDump:
    def __init__(self, path):
        self.proc = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def ask(self, request):
        """The numbers answered to one request (empty when the program gave no answer)."""
        self.proc.stdin.write(request + "\n")
        self.proc.stdin.flush()
        return [float(x) for x in self.proc.stdout.readline().split()]

    def finish(self):
        """Ends the program; its exit status."""
        self.proc.stdin.close()
        return self.proc.wait()
