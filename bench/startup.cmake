# The real program's start-up with a large model is measured by bench/startup.sh, which writes
# the model with this tool.
add_executable(write_torus_stl write_torus_stl.cpp)
target_link_libraries(write_torus_stl PRIVATE veltra_model veltra_warnings)
