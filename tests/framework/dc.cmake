# Device contexts, the recording and its Windows Metafile and SVG forms, the text codec.
plotix_add_test(framework_dc_tests QT
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/dc_tests.cpp
    LIBS plotix_framework Qt6::Gui
)
plotix_add_test(framework_metafile_tests QT
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/metafile_tests.cpp
    LIBS plotix_framework plotix_wmf_reader Qt6::Gui Qt6::Svg
)
