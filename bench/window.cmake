if(TARGET veltra_qt)
  veltra_add_bench(bench_window veltra_qt veltra_app_rooms)
endif()
