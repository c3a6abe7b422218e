# The Plot Planner: build, run, test and benchmark.
# SANITIZE=1: the address and undefined-behaviour sanitizers, in a build
# folder of their own.
ifeq ($(SANITIZE),1)
BUILD ?= build-sanitize
SANITIZE_FLAGS = -DPLOT_SANITIZE=ON
else
BUILD ?= build
SANITIZE_FLAGS = -DPLOT_SANITIZE=OFF
endif
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build run test bench fuzz clean

all: build

deps:
	@scripts/ensure-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(SANITIZE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	@$(BUILD)/plotplanner

test: build
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS) --timeout 300

bench: build
	@scripts/run-benchmarks.sh $(BUILD)/bench

# Every fuzz target for FUZZ_SECONDS (default 60); see scripts/fuzz.sh.
fuzz:
	@scripts/fuzz.sh

clean:
	rm -rf $(BUILD)
