# The main window's saved lists (recent projects, output record), the lists of the task pages
# and the options dialog. The backup and audio applications use the lists with their own
# designs.
add_library(mainwindow_lists STATIC
  ${CMAKE_CURRENT_LIST_DIR}/frm_options.cpp
  ${CMAKE_CURRENT_LIST_DIR}/output_record.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recent_projects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/result_lists.cpp
  ${CMAKE_CURRENT_LIST_DIR}/saved_list.cpp
)
set_target_properties(mainwindow_lists PROPERTIES AUTOMOC ON)
target_link_libraries(mainwindow_lists PUBLIC framework_windows Qt6::Widgets Qt6::PrintSupport)

add_executable(mainwindow_lists_tests
  ${CMAKE_CURRENT_LIST_DIR}/tests/lists/main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/lists/frm_options_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/lists/output_record_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/lists/recent_projects_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/lists/result_lists_test.cpp
)
target_link_libraries(mainwindow_lists_tests PRIVATE
  mainwindow_lists mainwindow_common Qt6::Test GTest::gtest offscreen_tests)
gtest_discover_tests(mainwindow_lists_tests
  PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 120)
