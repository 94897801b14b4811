# The two commands of the README:
#   make run   builds the suite and starts it on the default data folder
#   make test  builds everything and runs every test
# Both first install the Debian packages they need (see tools/setup-deps.sh).

BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build test run bench sanitize tsan fuzz clean

all: build

deps:
	@bash tools/setup-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 600

run: build
	@if [ -x $(BUILD_DIR)/bin/korvastel ]; then \
	  exec $(BUILD_DIR)/bin/korvastel; \
	else \
	  echo "The suite program (korvastel) is not built yet: only the libraries and their tests exist so far."; \
	fi

# Repetitions in random order, so that load moving between turns spreads
# over every benchmark alike (bench/README.md).
BENCH_FLAGS ?= --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true \
	--benchmark_report_aggregates_only=true

bench: build
	@for b in $(BUILD_DIR)/bin/bench_*; do [ -x "$$b" ] && "$$b" $(BENCH_FLAGS); done; true

sanitize:
	@$(MAKE) test BUILD_DIR=build-asan CMAKE_FLAGS="-DKORV_SANITIZE=ON -DKORV_BENCH=OFF"

# The tests that start threads (CTest label "threads") under ThreadSanitizer,
# built in build-tsan/. Qt is not built for it: cmake/tsan.supp leaves out
# what it reports inside Qt alone. The first report fails its test. A child
# process that Qt forks to start a program (a document opened with its
# application) may start a thread before its exec: die_after_fork=0 lets it.
TSAN_OPTIONS ?= suppressions=$(CURDIR)/cmake/tsan.supp halt_on_error=1 second_deadlock_stack=1 history_size=4 \
	die_after_fork=0
tsan:
	@$(MAKE) build BUILD_DIR=build-tsan CMAKE_FLAGS="-DKORV_TSAN=ON -DKORV_BENCH=OFF"
	@cd build-tsan && QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="$(TSAN_OPTIONS)" \
	  ctest --output-on-failure --no-tests=error -j $(JOBS) --timeout 1200 -L threads

# Every reader's fuzz target with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (tools/fuzz.sh): FUZZ_SECONDS each, FUZZ_JOBS
# targets at a time, FUZZ_TARGETS to pick; each target's input length and
# time per input are its own (README.md).
fuzz:
	@bash tools/fuzz.sh

clean:
	rm -rf $(BUILD_DIR) build-asan build-tsan build-fuzz
