# emscripten's JavaScript optimiser, which every link runs, needs the node
# modules Debian installs for its own node (acorn): a node from elsewhere does
# not look in /usr/share/nodejs. The links run through a launcher that says
# where, so that a plain `cmake --build` needs nothing from the shell.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# The WebAssembly build's programs that node runs: the unit tests, the sweep,
# the fuzz corpus replays and the benchmark. Each links zolk::nodeprogram.
#  - node only, and the module compiled before main starts: emscripten 3.1.6
#    would otherwise fetch() its .wasm, which node 18 and later have but cannot
#    use on a file name;
#  - the exit status handed back to ctest;
#  - memory that grows as a test needs (a megabyte of digits and more);
#  - the host's files as they are (NODERAWFS), for the header comments the
#    tests check and the fuzz corpus they replay.
add_library(zolk_nodeprogram INTERFACE)
add_library(zolk::nodeprogram ALIAS zolk_nodeprogram)
target_link_options(zolk_nodeprogram INTERFACE
    -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0
    -sEXIT_RUNTIME=1
    -sALLOW_MEMORY_GROWTH=1
    -sNODERAWFS=1)
