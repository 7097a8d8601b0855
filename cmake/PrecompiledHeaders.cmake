# Precompiled headers shared between targets: the Qt and GoogleTest headers that most sources
# include are compiled once for each kind of target and reused by every target of that kind.
# A kind is a set of Qt modules and compile options; a target reuses only the header of its own
# kind, so that the compiler can take it. QtTest stays out: it defines the test's build folder
# for each target, which a shared header cannot follow.
#
# Test code spends its time waiting on the simulated hardware, not computing, so the test kinds
# build it without optimisation, which roughly halves its build time; the libraries it tests
# keep theirs.
set(MIRABANT_PCH_DIR ${CMAKE_CURRENT_LIST_DIR}/pch)
set(MIRABANT_PCH_OPTIONS_qt_core "")
set(MIRABANT_PCH_OPTIONS_qt_widgets "")
set(MIRABANT_PCH_OPTIONS_core_tests -O0)
set(MIRABANT_PCH_OPTIONS_window_tests -O0)

function(mirabant_pch_host kind header)
  add_library(pch_${kind} OBJECT ${MIRABANT_PCH_DIR}/pch.cpp)
  target_link_libraries(pch_${kind} PRIVATE ${ARGN})
  target_compile_options(pch_${kind} PRIVATE ${MIRABANT_PCH_OPTIONS_${kind}})
  target_precompile_headers(pch_${kind} PRIVATE
    "$<$<COMPILE_LANGUAGE:CXX>:${MIRABANT_PCH_DIR}/${header}>")
endfunction()

mirabant_pch_host(qt_core qt_core.h Qt6::Core)
mirabant_pch_host(qt_widgets qt_widgets.h Qt6::Widgets)
mirabant_pch_host(core_tests core_tests.h Qt6::Core GTest::gtest)
mirabant_pch_host(window_tests window_tests.h Qt6::Widgets GTest::gtest)

# Makes `target` a target of `kind`: its compile options, and the precompiled header it reuses.
function(mirabant_use_pch target kind)
  target_compile_options(${target} PRIVATE ${MIRABANT_PCH_OPTIONS_${kind}})
  target_precompile_headers(${target} REUSE_FROM pch_${kind})
endfunction()
