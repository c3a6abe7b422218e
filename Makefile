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

.PHONY: all deps configure build run test bench fuzz tidy format clean release install package

all: build

deps:
	@scripts/ensure-deps.sh

# WERROR=1 turns compiler warnings into errors (CI does).
WERROR_FLAGS = -DPLOT_WERROR=$(if $(filter 1,$(WERROR)),ON,OFF)

# The build prints only warnings and errors.
configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(SANITIZE_FLAGS) $(WERROR_FLAGS) \
	  -DCMAKE_RULE_MESSAGES=OFF -DCMAKE_TARGET_MESSAGES=OFF >/dev/null

build: configure
	@echo "Building in $(BUILD)/ ..."
	@cmake --build $(BUILD) -j$(JOBS) -- --no-print-directory

run: build
	@$(BUILD)/plotplanner

# A short summary: failed tests with their output, skipped ones, totals.
test: build
	@scripts/run-tests.sh $(BUILD) $(JOBS)

# The release build: optimised and stripped, without the tests, in a build
# folder of its own; make install and make package take it.
RELEASE_BUILD ?= build-release
PREFIX ?= /usr/local

release: deps
	@cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DPLOT_BUILD_TESTS=OFF -DPLOT_BUILD_BENCH=OFF \
	  $(WERROR_FLAGS) -DCMAKE_RULE_MESSAGES=OFF -DCMAKE_TARGET_MESSAGES=OFF >/dev/null
	@echo "Building in $(RELEASE_BUILD)/ ..."
	@cmake --build $(RELEASE_BUILD) -j$(JOBS) -- --no-print-directory

# Installs the release build under PREFIX (default /usr/local).
install: release
	@cmake --install $(RELEASE_BUILD) --prefix $(PREFIX)

# The Debian package, $(RELEASE_BUILD)/plotplanner_<version>_amd64.deb.
package: release
	@cd $(RELEASE_BUILD) && cpack -G DEB

bench: build
	@scripts/run-benchmarks.sh $(BUILD)/bench

# Every fuzz target for FUZZ_SECONDS (default 60); see scripts/fuzz.sh.
fuzz:
	@scripts/fuzz.sh

# The layout of .clang-format over every C++ file (clang-format 14, as on
# the project's machines).
format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format-14 -i

# clang-tidy's bug-prone and performance checks (.clang-tidy) over the build's sources.
tidy: build
	@TIDY_BUILD=$(BUILD) JOBS=$(JOBS) scripts/tidy.sh

clean:
	rm -rf $(BUILD)
