find_package(assimp REQUIRED)
# The library's own import is the peer figure of the exchange formats.
veltra_add_bench(bench_model_files veltra_sources assimp::assimp)
