# Front door: `make run` opens the window on the example folder, `make test` runs every test.
BUILD      ?= build
SAN_BUILD  ?= build-sanitize
WORKDIR    ?= example-run
JOBS       ?= $(shell nproc)
CMAKE_GEN   = cmake -S . -G "Unix Makefiles"

.PHONY: setup build run test sanitize bench cluster-test clean

setup:
	@bash scripts/setup.sh

build: setup
	@$(CMAKE_GEN) -B $(BUILD) -DCMAKE_BUILD_TYPE=Release > /dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Copies the example folder once (so runs never touch the tracked inputs) and opens the window there.
run: build
	@[ -d $(WORKDIR) ] || cp -r examples $(WORKDIR)
	@cd $(WORKDIR) && ../$(BUILD)/cli/vellamy

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

sanitize: setup
	@$(CMAKE_GEN) -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
		-DVELLAMY_SANITIZE=ON -DVELLAMY_BUILD_BENCH=OFF > /dev/null
	@cmake --build $(SAN_BUILD) -j $(JOBS) --target vellamy_tests vellamy_app_tests vellamy_cli_tests
	@cd $(SAN_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS) 

# A single-node Slurm under a temporary folder runs the example study as job arrays; its files must
# equal a run on this machine. Needs root (the daemons run as root).
cluster-test: build
	@bash scripts/slurm/cluster-test.sh

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x $$b ] && $$b; done

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
