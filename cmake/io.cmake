# Net files and printing: the PDF page of every printed job is drawn with Cairo.
if(TARGET vtr_io)
  target_link_libraries(vtr_io PUBLIC PkgConfig::CAIRO)
endif()
