# The two set-up commands of the README: `make run` and `make test`.
FILE ?= examples/oscillator.txt
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
FUZZ_SECONDS ?= 600

.PHONY: run test build build-test bench fuzz deps clean

deps:
	@tools/deps.sh

build: deps
	@cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build build/release -j $(JOBS)

build-test: deps
	@cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPLOTIX_SANITIZE=ON >/dev/null
	@cmake --build build/test -j $(JOBS)

run: build
	@tools/run.sh build/release/src/app/plotix "$(FILE)"

test: build-test
	@cd build/test && ctest --output-on-failure -j $(JOBS)

bench: build
	@cmake --build build/release --target benchmarks -j $(JOBS)

.PHONY: install package
install: build
	@cmake --install build/release --prefix "$(PREFIX)"

package: build
	@cd build/release && cpack -G DEB

# The loader's fuzz target on every core for FUZZ_SECONDS, from the corpus in tests/data/fuzz_corpus;
# then the delimited reading's, from tests/data/fuzz_corpus_delimited.
fuzz: deps
	@tests/data/run_fuzz.sh build/fuzz $(FUZZ_SECONDS) $(shell nproc)
	@tests/data/run_fuzz.sh build/fuzz_delimited $(FUZZ_SECONDS) $(shell nproc) fuzz_delimited

clean:
	rm -rf build
