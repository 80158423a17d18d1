# The frame benchmark; beside it the same triangles drawn by QPainter as the baseline.
find_package(Qt6 COMPONENTS Gui)
if(Qt6Gui_FOUND)
  veltra_add_bench(bench_pipeline veltra_pipeline veltra_sources Qt6::Gui)
  target_compile_definitions(bench_pipeline PRIVATE VELTRA_BENCH_QPAINTER=1)
else()
  veltra_add_bench(bench_pipeline veltra_pipeline veltra_sources)
endif()
