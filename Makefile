# make run   - build, then start the program in build/run
# make test  - build with the tests, then run every test through CTest
# Each target installs (scripts/install-deps.sh) only the Debian packages of
# its own purpose: a first `make run` needs neither GoogleTest nor Google
# Benchmark; `make test` and `make bench` switch their parts of the build on.
# make install [PREFIX=/usr/local] [DESTDIR=...] - install the programs
#              and the Python module vantiro for Debian's /usr/bin/python3
# make deb    - build the Debian package $(BUILD)/vantiro_*.deb (with the module)
# make python - build the Python module and put it into python/vantiro, so
#              that PYTHONPATH=python /usr/bin/python3 imports it in place
# make docs   - redraw the README pictures in docs/
# make bench-report [BENCH_OUT=docs/benchmarks.md] - release build in
#              $(BENCH_BUILD), then one table of the measured costs
# make soak [SOAK_SEEDS=1-1000 SOAK_KEYS=2500 SOAK_PROCS=4] - the random-key
#              soak under AddressSanitizer and UBSan, built in $(SOAK_BUILD)
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
BENCH_BUILD ?= build-release
BENCH_OUT ?=
SOAK_BUILD ?= build-soak
SOAK_SEEDS ?= 1-1000
SOAK_KEYS ?= 2500
SOAK_PROCS ?= 4
# The Python module, built for Debian's own python3 whatever python comes
# first on the PATH.
PYTHON_FLAGS = -DVTR_PYTHON=ON -DPython3_EXECUTABLE=/usr/bin/python3

.PHONY: all deps build run test bench bench-report clean install deb docs soak python python-build

DEPS = bash scripts/install-deps.sh

all: build

deps:
	@$(DEPS) run

# A new build directory holds the programs only; make test and make bench
# add their parts to it (an existing one keeps what it has).
$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVTR_TESTS=OFF -DVTR_BENCH=OFF $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/run && ../vtr

test: deps $(BUILD)/CMakeCache.txt
	@$(DEPS) test peer python python-test
	cmake -S . -B $(BUILD) -DVTR_TESTS=ON $(PYTHON_FLAGS) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps $(BUILD)/CMakeCache.txt
	@$(DEPS) bench peer
	cmake -S . -B $(BUILD) -DVTR_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target vtr_bench
	$(BUILD)/bench/vtr_bench

# The programs and the Python module.
python-build: deps $(BUILD)/CMakeCache.txt
	@$(DEPS) python
	cmake -S . -B $(BUILD) $(PYTHON_FLAGS) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

python: python-build
	cmake --build $(BUILD) --target python

install: python-build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

deb: python-build
	@$(DEPS) package
	cd $(BUILD) && cpack -G DEB

docs: build
	cmake --build $(BUILD) --target docs

bench-report: deps
	@$(DEPS) bench peer python
	VTR_BENCH_FROM_MAKE=1 /usr/bin/python3 tools/bench_report.py --build $(BENCH_BUILD) --jobs $(JOBS) $(if $(BENCH_OUT),--out $(BENCH_OUT))

soak: deps
	VTR_BUILD_JOBS=$(JOBS) bash tools/run_soak.sh $(SOAK_BUILD) $(SOAK_SEEDS) $(SOAK_KEYS) $(SOAK_PROCS)

clean:
	rm -rf $(BUILD)

# make web       - the browser program: build-web/vantiro.html, .js and .wasm
#                  (Debian's emscripten; static files for any web server)
# make serve-web - build it, then serve build-web/ on 127.0.0.1 (WEB_PORT),
#                  precompressed (.br/.gz beside each file) as a static host should
# make test-web  - the browser test (headless chromium) of both builds
WEB_BUILD ?= build-web
WEB_PORT ?= 8640
WEB_CMAKE_FLAGS ?=
# Debian's emcc finds its JavaScript modules in /usr/share/nodejs only with
# Debian's own node; with another node it needs them on NODE_PATH.
WEB_ENV = NODE_PATH="/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}"

.PHONY: web web-deps serve-web test-web

web-deps:
	@$(DEPS) web

$(WEB_BUILD)/CMakeCache.txt: | web-deps
	$(WEB_ENV) emcmake cmake -S web -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release $(WEB_CMAKE_FLAGS)

web: web-deps $(WEB_BUILD)/CMakeCache.txt
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

serve-web: web
	@echo "VANTIRO in the browser: http://127.0.0.1:$(WEB_PORT)/vantiro.html (ctrl-C stops the server)"
	/usr/bin/python3 web/serve_web.py $(WEB_BUILD) --port $(WEB_PORT)

test-web: build
	@$(DEPS) web web-test
	WEB_BUILD="$(WEB_BUILD)" WEB_CMAKE_FLAGS="$(WEB_CMAKE_FLAGS)" bash tests/web/run_web_test.sh $(BUILD)
