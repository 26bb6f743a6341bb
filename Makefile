# make run   - build, then start the program in build/run
# make test  - build, then run every test through CTest
# make install [PREFIX=/usr/local] [DESTDIR=...] - install the programs
# make deb    - build the Debian package $(BUILD)/vantiro_*.deb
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

.PHONY: all deps build run test bench bench-report clean install deb docs soak

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/run && ../vtr

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bench/vtr_bench

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

deb: build
	cd $(BUILD) && cpack -G DEB

docs: build
	cmake --build $(BUILD) --target docs

bench-report: deps
	VTR_BENCH_FROM_MAKE=1 python3 tools/bench_report.py --build $(BENCH_BUILD) --jobs $(JOBS) $(if $(BENCH_OUT),--out $(BENCH_OUT))

soak: deps
	VTR_BUILD_JOBS=$(JOBS) bash tools/run_soak.sh $(SOAK_BUILD) $(SOAK_SEEDS) $(SOAK_KEYS) $(SOAK_PROCS)

clean:
	rm -rf $(BUILD)

# make web       - the browser program: build-web/vantiro.html, .js and .wasm
#                  (Debian's emscripten; static files for any web server)
# make serve-web - build it, then serve build-web/ on 127.0.0.1 (WEB_PORT)
# make test-web  - the browser test (headless chromium) of both builds
WEB_BUILD ?= build-web
WEB_PORT ?= 8640
WEB_CMAKE_FLAGS ?=
# Debian's emcc finds its JavaScript modules in /usr/share/nodejs only with
# Debian's own node; with another node it needs them on NODE_PATH.
WEB_ENV = NODE_PATH="/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}"

.PHONY: web serve-web test-web

$(WEB_BUILD)/CMakeCache.txt: | deps
	$(WEB_ENV) emcmake cmake -S web -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release $(WEB_CMAKE_FLAGS)

web: deps $(WEB_BUILD)/CMakeCache.txt
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

serve-web: web
	@echo "VANTIRO in the browser: http://127.0.0.1:$(WEB_PORT)/vantiro.html (ctrl-C stops the server)"
	python3 -m http.server --bind 127.0.0.1 --directory $(WEB_BUILD) $(WEB_PORT)

test-web: build
	WEB_BUILD="$(WEB_BUILD)" WEB_CMAKE_FLAGS="$(WEB_CMAKE_FLAGS)" bash tests/web/run_web_test.sh $(BUILD)
