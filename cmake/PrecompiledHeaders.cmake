# Precompiled headers shared between targets: the Qt and GoogleTest headers that most sources
# include are compiled once for each kind of target and reused by every target of that kind.
# A kind is a set of Qt modules and compile options; a target reuses only the header of its own
# kind, so that the compiler can take it. QtTest stays out: it defines the test's build folder
# for each target, which a shared header cannot follow.
set(MIRABANT_PCH_DIR ${CMAKE_CURRENT_LIST_DIR}/pch)

function(mirabant_pch_host kind header)
  add_library(pch_${kind} OBJECT ${MIRABANT_PCH_DIR}/pch.cpp)
  target_link_libraries(pch_${kind} PRIVATE ${ARGN})
  target_precompile_headers(pch_${kind} PRIVATE
    "$<$<COMPILE_LANGUAGE:CXX>:${MIRABANT_PCH_DIR}/${header}>")
endfunction()

mirabant_pch_host(qt_core qt_core.h Qt6::Core)
mirabant_pch_host(qt_widgets qt_widgets.h Qt6::Widgets)
mirabant_pch_host(core_tests core_tests.h Qt6::Core GTest::gtest)
mirabant_pch_host(window_tests window_tests.h Qt6::Widgets GTest::gtest)

# Makes `target` reuse the precompiled header of `kind`.
function(mirabant_use_pch target kind)
  target_precompile_headers(${target} REUSE_FROM pch_${kind})
endfunction()
