# Front door: `make run` opens the window on the example folder, `make test` runs every test.
BUILD      ?= build
SAN_BUILD  ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
# Deterministic replay: a fixed seed and a fixed number of runs over the seeds and regressions.
FUZZ_RUNS  ?= 20000
FUZZ_TARGETS = sim_params attribute_file network_file cnet_params cnet_file infection_params mumatrix gammamu \
               logreg_rows stats_file partial_summary distance_file
WORKDIR    ?= example-run
JOBS       ?= $(shell nproc)
CMAKE_GEN   = cmake -S . -G "Unix Makefiles"

.PHONY: setup build run test sanitize bench cluster-test clean fuzz-build fuzz fuzz-replay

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

# The readers' fuzz targets (libFuzzer, clang-14, ASan and UBSan), built from the core areas they need.
fuzz-build: setup
	@CXX=clang++-14 $(CMAKE_GEN) -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DVELLAMY_FUZZ=ON -DVELLAMY_BUILD_APP=OFF \
		-DVELLAMY_BUILD_TESTS=OFF -DVELLAMY_BUILD_BENCH=OFF > /dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets

# Each target for FUZZ_SECONDS; new inputs go to $(FUZZ_BUILD)/corpus, crashes to $(FUZZ_BUILD)/crashes
# (a crash becomes a file under fuzz/regressions/ once it is mended).
fuzz: fuzz-build
	@for t in $(FUZZ_TARGETS); do \
		mkdir -p $(FUZZ_BUILD)/corpus/$$t $(FUZZ_BUILD)/crashes; \
		echo "fuzz_$$t: $(FUZZ_SECONDS) s"; \
		$(FUZZ_BUILD)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
			-dict=fuzz/vellamy.dict -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/crashes/$$t- \
			$(FUZZ_BUILD)/corpus/$$t fuzz/corpus/$$t fuzz/regressions/$$t || exit 1; \
	done

# What CI runs: every seed and regression input, then a fixed, seeded stretch of mutations.
fuzz-replay: fuzz-build
	@for t in $(FUZZ_TARGETS); do \
		rm -rf $(FUZZ_BUILD)/replay/$$t; mkdir -p $(FUZZ_BUILD)/replay/$$t; \
		$(FUZZ_BUILD)/fuzz/fuzz_$$t -seed=1 -runs=$(FUZZ_RUNS) -timeout=10 -rss_limit_mb=2048 \
			-dict=fuzz/vellamy.dict -artifact_prefix=$(FUZZ_BUILD)/replay/$$t- \
			$(FUZZ_BUILD)/replay/$$t fuzz/corpus/$$t fuzz/regressions/$$t > $(FUZZ_BUILD)/replay/$$t.log 2>&1 \
			|| { tail -40 $(FUZZ_BUILD)/replay/$$t.log; echo "fuzz_$$t failed"; exit 1; }; \
		echo "fuzz_$$t: $$(grep -o 'Done [0-9]* runs in [0-9]* second(s)' $(FUZZ_BUILD)/replay/$$t.log)"; \
	done

# A single-node Slurm under a temporary folder runs the example study as job arrays; its files must
# equal a run on this machine. Needs root (the daemons run as root).
cluster-test: build
	@bash scripts/slurm/cluster-test.sh

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x $$b ] && $$b; done

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD)
