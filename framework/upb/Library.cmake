list(APPEND KORVANE_UPB_SOURCES
    BrowserProperties.cpp
    JobRunner.cpp
    MDL_Manager.cpp
    PatchFolders.cpp)
