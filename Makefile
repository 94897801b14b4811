# The two commands of the README:
#   make run   builds the suite and starts it on the default data folder
#   make test  builds everything and runs every test
# Both first install the Debian packages they need (see tools/setup-deps.sh).

BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build test run bench sanitize fuzz clean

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

# The picture door's fuzz target (README.md), with clang's libFuzzer: the
# seeds written, then FUZZ_JOBS processes for FUZZ_SECONDS, going on past
# each finding. AddressSanitizer keeps what is freed in a quarantine of
# 256 MB, which would count against the 600 MB a decode may take in all: a
# small one leaves that to the decodes.
FUZZ_SECONDS ?= 1200
FUZZ_JOBS ?= 2

fuzz:
	@bash tools/setup-deps.sh clang-14 libclang-rt-14-dev
	@cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DKORV_FUZZ=ON -DKORV_BENCH=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target opelix_fuzz opelix_fuzz_seeds
	@mkdir -p build-fuzz/corpus build-fuzz/findings
	@build-fuzz/bin/opelix_fuzz_seeds build-fuzz/corpus
	@cd build-fuzz/findings && ASAN_OPTIONS=quarantine_size_mb=16 ../bin/opelix_fuzz -rss_limit_mb=600 -timeout=10 \
	  -max_total_time=$(FUZZ_SECONDS) -fork=$(FUZZ_JOBS) -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1 \
	  ../corpus

clean:
	rm -rf $(BUILD_DIR) build-asan build-fuzz
