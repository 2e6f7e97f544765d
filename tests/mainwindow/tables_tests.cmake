# Tests of the main window's option tables, mode rows and routing rules (GoogleTest, no Qt).
foreach(name test_optiontables test_modes test_routing)
  add_executable(mainwindow_${name} ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp)
  target_link_libraries(mainwindow_${name} PRIVATE porlenk_mainwindow_tables GTest::gtest_main)
  set_target_properties(mainwindow_${name} PROPERTIES AUTOMOC OFF)
  add_test(NAME mainwindow_${name} COMMAND mainwindow_${name})
endforeach()
