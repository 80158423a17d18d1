# What reading in a child process costs beside the reading itself.
veltra_add_bench(bench_import_child veltra_formats)
