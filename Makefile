# Two commands: `make demo` (Release build, then the demo) and `make test` (sanitizer build,
# then every test). Both install what the project needs first.
JOBS ?= $(shell nproc)
GEN := -G Ninja
# Let a clone in another folder hit the same ccache entries.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
export CCACHE_SLOPPINESS := include_file_ctime,include_file_mtime,time_macros

.PHONY: deps demo test bench release asan tsan tsan-alloc test-tsan test-large fuzz clean format tidy

deps:
	@bash scripts/setup-deps.sh

release: deps
	cmake -S . -B build/release $(GEN) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
	cmake --build build/release -j $(JOBS)

demo: release
	bash scripts/demo.sh build/release

# float-cast-overflow is not in the undefined group: a float converted to an integer it does not
# fit (NaN, infinity, out of range) is undefined behaviour all the same.
asan: deps
	cmake -S . -B build/asan $(GEN) -DCMAKE_BUILD_TYPE=Debug \
	  -DVEXA_SANITIZE=address,undefined,float-cast-overflow
	cmake --build build/asan -j $(JOBS)

test: asan tsan-alloc
	cd build/asan && ASAN_OPTIONS=detect_leaks=1 \
	  UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) -LE 'large|stress-long'
	cd build/tsan && ctest --output-on-failure --no-tests=error -j $(JOBS) -L tsan \
	  -R '^($(subst $(space),|,$(TSAN_ALLOC_TESTS)))$$'

# The allocator's thread tests (its stress test among them) also run under ThreadSanitizer in
# `make test`: its lock-free stacks are where a race would hide, and they build in seconds.
TSAN_ALLOC_TESTS := test_vexaalloc_core test_vexaalloc_pool_threads test_vexaalloc_front \
  test_vexaalloc_stress
empty :=
space := $(empty) $(empty)
tsan-alloc: deps
	cmake -S . -B build/tsan $(GEN) -DCMAKE_BUILD_TYPE=Debug -DVEXA_SANITIZE=thread
	cmake --build build/tsan -j $(JOBS) --target $(TSAN_ALLOC_TESTS)

# Thread-crossing tests under ThreadSanitizer.
tsan: deps
	cmake -S . -B build/tsan $(GEN) -DCMAKE_BUILD_TYPE=Debug -DVEXA_SANITIZE=thread
	cmake --build build/tsan -j $(JOBS)

test-tsan: tsan
	cd build/tsan && ctest --output-on-failure -j $(JOBS) -L tsan

test-large: asan
	cd build/asan && ctest --output-on-failure -j $(JOBS) -L large

# The fuzz targets for libFuzzer, built with clang from Debian; run one on its seeds, e.g.
# build/fuzz/bin/fuzz_midifile build/fuzz/testdata/fuzzseeds/midifile (see tests/fuzz).
fuzz:
	@bash scripts/setup-deps.sh fuzz
	CC=clang CXX=clang++ cmake -S . -B build/fuzz $(GEN) -DCMAKE_BUILD_TYPE=Debug \
	  -DVEXA_SANITIZE=address,undefined -DVEXA_LIBFUZZER=ON
	cmake --build build/fuzz -j $(JOBS) --target fuzz_seeds preset_fixtures \
	  $$(cmake --build build/fuzz --target help | sed -n 's/^\(fuzz_[a-z0-9]*\):.*/\1/p' | grep -v seeds)

bench: deps
	cmake -S . -B build/release-bench $(GEN) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVEXA_BENCH=ON
	cmake --build build/release-bench -j $(JOBS)
	bash scripts/bench.sh build/release-bench

# Formats every C++ source with the root .clang-format (make test checks it).
format:
	bash scripts/format.sh

# clang-tidy's fault checks (root .clang-tidy) over the sanitizer build's translation units.
tidy: asan
	JOBS=$(JOBS) bash scripts/tidy.sh

clean:
	rm -rf build
