# Every outside library comes from Debian's packages; see scripts/lib/packages.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(fmt CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)

if(DW_BUILD_TESTS)
  find_package(GTest CONFIG REQUIRED)
endif()
if(DW_BUILD_BENCH)
  find_package(benchmark CONFIG REQUIRED)
endif()
