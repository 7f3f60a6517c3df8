# Source lists relative to src/, shared by src/CMakeLists.txt and the fuzz targets' project
# (fuzz/CMakeLists.txt), which builds them again with its own instrumentation.

# The program's logic: standard C++ only.
set(VARO_LOGIC_SOURCES
    common/ConversionError.cpp
    common/Cp1252.cpp
    common/DateSerial.cpp
    common/FileError.cpp
    common/NumberText.cpp
    common/SafeFile.cpp
    history/DrawFileReader.cpp
    history/DrawHistoryFile.cpp
    history/DrawImport.cpp
    history/DrawListing.cpp
    history/DrawRecord.cpp
    history/HistoryExport.cpp
    statistics/GroupStatistics.cpp
    statistics/NumberFrequency.cpp
    statistics/OverdueNumbers.cpp
    statistics/StatSeries.cpp
    statistics/SumDistribution.cpp
    statistics/TipDistribution.cpp
    tipsheet/TipFile.cpp
    tipsheet/TipPrintout.cpp
    tipsheet/TipSheet.cpp
    tipsheet/TipSheetNames.cpp
    evaluation/Backtest.cpp
    evaluation/DrawLine.cpp
    evaluation/DrawNavigation.cpp
    evaluation/HistorySearch.cpp
    evaluation/Komplettcheck.cpp
    evaluation/Zettelcheck.cpp
    generator/CandidateSearch.cpp
    generator/HistoryMatch.cpp
    generator/PreferredPool.cpp
    retrieval/ResultsReply.cpp
    retrieval/ResultsRequest.cpp
    app/DrawListActions.cpp
    app/RulesBacktest.cpp
    app/SettingsTable.cpp
    app/TForm1.cpp
    app/TForm1Backtest.cpp
    app/TForm1Evaluation.cpp
    app/TForm1Generator.cpp
    app/TForm1History.cpp
    app/TForm1Import.cpp
    app/TForm1Printout.cpp
    app/TForm1Search.cpp
    app/TForm1Settings.cpp
    app/TForm1Statistics.cpp
    app/TForm1TipFiles.cpp
    app/TForm1Update.cpp
    app/TForm3.cpp)

# The platform implementations in standard C++ (clock, settings file, file locations).
set(VARO_PLATFORM_STD_SOURCES
    platform/FileLocations.cpp
    platform/RegistryFile.cpp
    platform/RegistryFileStore.cpp
    platform/SystemClock.cpp)

# The results server's handling of a request, without its HTTP engine.
set(VARO_SERVER_HANDLING_SOURCES
    server/DrawTable.cpp
    server/ResultsHandler.cpp)
