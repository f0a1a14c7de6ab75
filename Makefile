# Larkspire: the two commands are `make run` and `make test`.
.PHONY: run test build-release build-test test-release fuzz bench deps clean format format-check

JOBS        ?= $(shell nproc)
FUZZ_SECONDS ?= 20
SHELL       := /bin/bash

# The package sets to install (scripts/install-deps.sh): building and running need only "run";
# the tests and fuzz targets add "test", the benchmarks "bench" (the test build compiles the
# benchmarks too).
DEPS_SET ?= run
build-test: DEPS_SET := test bench
test-release: DEPS_SET := test
format-check: DEPS_SET := test
fuzz: DEPS_SET := test
bench: DEPS_SET := bench

# ccache, where installed (the test set installs it), keeps the compiler's work across builds and
# across clones of the tree on one machine: paths below the tree count from its top, and the
# folder a build runs in is not part of what it keys on.
CMAKE_CACHE_FLAGS = $$(command -v ccache >/dev/null 2>&1 && echo -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

deps:
	@bash scripts/install-deps.sh $(DEPS_SET) || { echo "make: could not install the build dependencies" >&2; exit 1; }

# The Release build; with RELEASE_TESTS=ON (test-release) its test programs too.
RELEASE_TESTS ?= OFF
build-release: deps
	@echo "==> configuring Release build in build/release"
	@cmake -S . -B build/release -G Ninja $(CMAKE_CACHE_FLAGS) -DCMAKE_BUILD_TYPE=Release -DLARKSPIRE_TESTS=$(RELEASE_TESTS) -DLARKSPIRE_BENCH=OFF >/dev/null \
	  || { echo "make: configuring build/release failed" >&2; exit 1; }
	@echo "==> building build/release"
	@cmake --build build/release -j $(JOBS) || { echo "make: the Release build failed" >&2; exit 1; }

run: build-release
	@if [ -z "$$QT_QPA_PLATFORM" ] && [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "make: no display to show Larkspire on (DISPLAY and WAYLAND_DISPLAY are unset); run it on a virtual X display: xvfb-run make run (package xvfb)" >&2; exit 1; fi
	@echo "==> starting build/release/bin/larkspire"
	@build/release/bin/larkspire

# The test build treats the compiler's warnings on our sources as errors.
build-test: deps
	@echo "==> configuring the test build (AddressSanitizer, UBSan, warnings as errors) in build/test"
	@cmake -S . -B build/test -G Ninja $(CMAKE_CACHE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DLARKSPIRE_SANITIZE=ON -DLARKSPIRE_TESTS=ON -DLARKSPIRE_WERROR=ON >/dev/null \
	  || { echo "make: configuring build/test failed" >&2; exit 1; }
	@echo "==> building build/test"
	@cmake --build build/test -j $(JOBS) || { echo "make: the test build failed" >&2; exit 1; }

# `make test` (and so CI) checks the style first, runs the tests and fuzz targets of the test
# build, then builds the Release configuration that `make run` starts, with its tests, and runs
# those once more there (test-release).
test: format-check build-test
	@echo "==> running the tests"
	@rm -rf build/test/test-results
	@cd build/test && QT_QPA_PLATFORM=offscreen TZ=UTC LARKSPIRE_AUDIO=none \
	  ctest --output-on-failure -j $(JOBS) || { echo "make: tests failed" >&2; exit 1; }
	@$(MAKE) --no-print-directory fuzz
	@$(MAKE) --no-print-directory test-release
	@bash tests/count-results.sh build/test/test-results build/release/test-results

# The test programs of the Release configuration, run once: a test that holds only under the
# sanitizers' allocator and checks (an address reused, memory left as it was) fails here. The
# Release program is built once, in build/release, for this and for `make run` alike. Left out
# is the desktop session, whose length is its minute of play and which the test build's run
# already makes with the same code.
RELEASE_TESTS_LEFT_OUT := ^app\.desktop$$
test-release: RELEASE_TESTS := ON
test-release: build-release
	@echo "==> running the tests of the Release build"
	@rm -rf build/release/test-results
	@cd build/release && QT_QPA_PLATFORM=offscreen TZ=UTC LARKSPIRE_AUDIO=none \
	  ctest --output-on-failure -j $(JOBS) -E '$(RELEASE_TESTS_LEFT_OUT)' \
	  || { echo "make: tests of the Release build failed" >&2; exit 1; }

# The project's own sources, all in the style of .clang-format: `make format` rewrites them,
# `make format-check` (part of `make test`) names every file that differs.
FORMAT_FOLDERS := app bench catalogue cmake engine library platform table tests tools
FORMAT_FILES = $(shell find $(FORMAT_FOLDERS) -type f \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | sort)

format:
	@clang-format -i $(FORMAT_FILES)

format-check: deps
	@echo "==> checking the sources' format"
	@clang-format --dry-run -Werror $(FORMAT_FILES) \
	  || { echo "make: sources differ from .clang-format; make format rewrites them" >&2; exit 1; }

# Fuzz targets need clang's libFuzzer. `make fuzz` runs each for a short bounded time (part of
# `make test`); `make fuzz-long` takes each to FUZZ_RUNS inputs, or stops it after
# FUZZ_LONG_SECONDS when that is set. Both run one target per core (LARKSPIRE_FUZZ_JOBS: fewer).
FUZZ_RUNS ?= 10000000
FUZZ_LONG_SECONDS ?= 0
# The slowest targets (about 1,500 runs a second each under the sanitizers: the card-set target
# scales every picture it loads, the preferences and log targets write and read files, the
# saved-game target deals, replays and undoes a built-in game) share their runs between three
# processes each.
FUZZ_LONG_WORKERS ?= card_set=3 preferences=3 result_logs=3 saved_game=3
.PHONY: build-fuzz fuzz-long

build-fuzz: deps
	@echo "==> building fuzz targets (clang, libFuzzer) in build/fuzz"
	@CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja $(CMAKE_CACHE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLARKSPIRE_FUZZ=ON -DLARKSPIRE_TESTS=OFF >/dev/null \
	  || { echo "make: configuring build/fuzz failed" >&2; exit 1; }
	@cmake --build build/fuzz -j $(JOBS) --target fuzz_all || { echo "make: building the fuzz targets failed" >&2; exit 1; }

fuzz: deps
	@if ! command -v clang++ >/dev/null 2>&1; then echo "==> clang is not installed: fuzz targets skipped"; exit 0; fi; \
	$(MAKE) --no-print-directory build-fuzz || exit 1; \
	bash tests/fuzz/run-all.sh build/fuzz $(FUZZ_SECONDS) || { echo "make: a fuzz target found a fault" >&2; exit 1; }

fuzz-long: deps
	@command -v clang++ >/dev/null 2>&1 || { echo "make: fuzz-long needs clang" >&2; exit 1; }
	@$(MAKE) --no-print-directory build-fuzz
	@LARKSPIRE_FUZZ_WORKERS="$(FUZZ_LONG_WORKERS)" bash tests/fuzz/run-all.sh build/fuzz $(FUZZ_LONG_SECONDS) $(FUZZ_RUNS) || { echo "make: a fuzz target found a fault" >&2; exit 1; }

bench: deps
	@echo "==> building benchmarks (Release) in build/bench"
	@cmake -S . -B build/bench -G Ninja $(CMAKE_CACHE_FLAGS) -DCMAKE_BUILD_TYPE=Release -DLARKSPIRE_TESTS=OFF -DLARKSPIRE_BENCH=ON >/dev/null \
	  || { echo "make: configuring build/bench failed" >&2; exit 1; }
	@cmake --build build/bench -j $(JOBS) || { echo "make: building the benchmarks failed" >&2; exit 1; }
	@for b in build/bench/bin/bench_*; do [ -x "$$b" ] || continue; echo "==> $$b"; QT_QPA_PLATFORM=offscreen LARKSPIRE_AUDIO=none "$$b" || exit 1; done

clean:
	rm -rf build
