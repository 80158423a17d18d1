# The laboratory's views of a frame: the overdraw map, the depth image and the culled faces.
veltra_add_bench(bench_lab veltra_pipeline veltra_sources)
