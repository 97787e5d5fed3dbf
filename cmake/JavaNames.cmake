# The names a project may not take come from the templates and from the class lists of every
# JDK on the machine (jimage), so a name that one of them would reject is refused. Both builds
# make the list on the build machine, for the program's target.
function(tidewell_java_names target)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  file(GLOB jdk_jimages /usr/lib/jvm/*/bin/jimage)
  set(jdk_homes)
  foreach(jimage IN LISTS jdk_jimages)
    get_filename_component(jdk_bin ${jimage} DIRECTORY)
    get_filename_component(jdk_home ${jdk_bin} DIRECTORY)
    file(REAL_PATH ${jdk_home} jdk_home)
    list(APPEND jdk_homes ${jdk_home})
  endforeach()
  list(REMOVE_DUPLICATES jdk_homes)
  if(NOT jdk_homes)
    message(FATAL_ERROR "No JDK with jimage under /usr/lib/jvm: install openjdk-17-jdk-headless")
  endif()
  file(GLOB java_templates CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/templates/*.JAVA)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/generated)
  set(java_names ${folder}/JavaNames.inc)
  add_custom_command(OUTPUT ${java_names}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/javanames/java_names.py ${java_names} ${jdk_homes}
            -- ${java_templates}
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/javanames/java_names.py ${java_templates}
    COMMENT "Listing the names a project may not take")
  target_sources(${target} PRIVATE ${java_names})
  target_include_directories(${target} PRIVATE ${folder})
endfunction()
