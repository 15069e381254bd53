# Front door: `make run` opens the window on the example folder, `make test` runs every test.
BUILD      ?= build
# One clang-14 tree under ASan and UBSan holds both the tests and the readers' fuzz targets (named
# for its compiler: CMake cannot switch a configured folder to another one).
SAN_BUILD  ?= build-clang
FUZZ_SECONDS ?= 60
# Deterministic replay: a fixed seed and a fixed number of runs over the seeds and regressions.
FUZZ_RUNS  ?= 20000
FUZZ_TARGETS = sim_params attribute_file network_file cnet_params cnet_file infection_params mumatrix gammamu \
               logreg_rows stats_file partial_summary distance_file gof_file import fit_file
WORKDIR    ?= example-run
JOBS       ?= $(shell nproc)
# ON in CI: any compiler warning fails the build.
WERROR     ?= OFF
# The command line's and the core tests' sources compiled in batches: a cold build takes far less.
UNITY      ?= ON
# Configures build folder $(1): Ninja for a new one (it compiles every area's files at once rather
# than area by area), a folder configured before keeps its generator.
configure   = cmake -S . -B $(1) $(if $(wildcard $(1)/CMakeCache.txt),,-G Ninja) \
	-DVELLAMY_WERROR=$(WERROR) -DVELLAMY_UNITY=$(UNITY)
SANITIZERS  = QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1

.PHONY: setup build run test sanitize-configure sanitize bench cluster-test clean fuzz-build fuzz fuzz-replay

setup:
	@bash scripts/setup.sh

build: setup
	@$(call configure,$(BUILD)) -DCMAKE_BUILD_TYPE=Release > /dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Copies the example folder once (so runs never touch the tracked inputs) and opens the window there.
run: build
	@[ -d $(WORKDIR) ] || cp -r examples $(WORKDIR)
	@cd $(WORKDIR) && ../$(BUILD)/cli/vellamy

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The tests and the fuzz targets share one compile of the core: clang-14, ASan and UBSan, with the
# coverage libFuzzer needs (the fuzz targets alone link libFuzzer).
sanitize-configure: setup
	@CXX=clang++-14 $(call configure,$(SAN_BUILD)) -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DVELLAMY_FUZZ=ON -DVELLAMY_BUILD_BENCH=OFF > /dev/null

sanitize: sanitize-configure
	@cmake --build $(SAN_BUILD) -j $(JOBS) --target vellamy_tests vellamy_app_tests vellamy_cli_tests
	@cd $(SAN_BUILD) && $(SANITIZERS) ctest --output-on-failure -j $(JOBS)

fuzz-build: sanitize-configure
	@cmake --build $(SAN_BUILD) -j $(JOBS) --target fuzz_targets

# Each target for FUZZ_SECONDS; new inputs go to $(SAN_BUILD)/corpus, crashes to $(SAN_BUILD)/crashes
# (a crash becomes a file under fuzz/regressions/ once it is mended).
fuzz: fuzz-build
	@for t in $(FUZZ_TARGETS); do \
		mkdir -p $(SAN_BUILD)/corpus/$$t $(SAN_BUILD)/crashes; \
		echo "fuzz_$$t: $(FUZZ_SECONDS) s"; \
		$(SAN_BUILD)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
			-dict=fuzz/vellamy.dict -print_final_stats=1 -artifact_prefix=$(SAN_BUILD)/crashes/$$t- \
			$(SAN_BUILD)/corpus/$$t fuzz/corpus/$$t fuzz/regressions/$$t || exit 1; \
	done

# What CI runs: every seed and regression input, then a fixed, seeded stretch of mutations; the
# targets side by side, each its own single process.
fuzz-replay: fuzz-build
	@$(MAKE) --no-print-directory -j $(JOBS) $(addprefix fuzz-replay-,$(FUZZ_TARGETS))

fuzz-replay-%:
	@rm -rf $(SAN_BUILD)/replay/$*; mkdir -p $(SAN_BUILD)/replay/$*
	@$(SAN_BUILD)/fuzz/fuzz_$* -seed=1 -runs=$(FUZZ_RUNS) -timeout=10 -rss_limit_mb=2048 \
		-dict=fuzz/vellamy.dict -artifact_prefix=$(SAN_BUILD)/replay/$*- \
		$(SAN_BUILD)/replay/$* fuzz/corpus/$* fuzz/regressions/$* > $(SAN_BUILD)/replay/$*.log 2>&1 \
		|| { tail -40 $(SAN_BUILD)/replay/$*.log; echo "fuzz_$* failed"; exit 1; }
	@echo "fuzz_$*: $$(grep -o 'Done [0-9]* runs in [0-9]* second(s)' $(SAN_BUILD)/replay/$*.log)"

# A single-node Slurm under a temporary folder runs the example study as job arrays; its files must
# equal a run on this machine. Needs root (the daemons run as root).
cluster-test: build
	@bash scripts/slurm/cluster-test.sh

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x $$b ] && $$b; done

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
