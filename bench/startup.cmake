# The real program's start-up with a large model is measured by bench/startup.sh, which writes
# the model with this tool.
add_executable(write_torus_stl write_torus_stl.cpp)
target_link_libraries(write_torus_stl PRIVATE veltra_model veltra_warnings)
# scripts/memory_peaks.sh sets what the memory check counts on beside the peaks it measures.
add_executable(model_estimate model_estimate.cpp)
target_link_libraries(model_estimate PRIVATE veltra_sources veltra_warnings)
# ... and the same torus in the exchange formats, for the same measure.
find_package(ZLIB REQUIRED)
add_executable(write_torus_mesh write_torus_mesh.cpp)
target_link_libraries(write_torus_mesh PRIVATE veltra_model ZLIB::ZLIB veltra_warnings)
# ... and the peaks themselves: the anonymous memory of the program and its reading child.
add_executable(peak_memory peak_memory.cpp)
target_link_libraries(peak_memory PRIVATE veltra_warnings)
