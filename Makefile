# make run   - build, then start the program in build/run
# make test  - build, then run every test through CTest
# make install [PREFIX=/usr/local] [DESTDIR=...] - install the programs
# make deb    - build the Debian package $(BUILD)/vantiro_*.deb
# make docs   - redraw the README pictures in docs/
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

.PHONY: all deps build run test bench clean install deb docs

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

clean:
	rm -rf $(BUILD)
