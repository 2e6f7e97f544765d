# Option tables, mode rows and routing rules of the main window: plain C++, no Qt.
add_library(porlenk_mainwindow_tables STATIC
  ${CMAKE_CURRENT_LIST_DIR}/optiontables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/routing.cpp)
target_include_directories(porlenk_mainwindow_tables PUBLIC ${CMAKE_CURRENT_LIST_DIR})
set_target_properties(porlenk_mainwindow_tables PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC OFF)
