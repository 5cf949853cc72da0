# Reads the built-in lists of this folder into SORVIKEN_TERMINAL_LIST and
# SORVIKEN_PROGRAM_KEYS_LIST, for the program's header and the GNOME
# extension's module made from them; an edit of a list configures anew.
set(rules_dir ${CMAKE_CURRENT_LIST_DIR})
foreach(list terminals program-keys)
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        ${rules_dir}/${list})
endforeach()
file(READ ${rules_dir}/terminals SORVIKEN_TERMINAL_LIST)
file(READ ${rules_dir}/program-keys SORVIKEN_PROGRAM_KEYS_LIST)
# The lists go in as raw strings of C++ and JavaScript, which these would end.
foreach(text "${SORVIKEN_TERMINAL_LIST}" "${SORVIKEN_PROGRAM_KEYS_LIST}")
    if(text MATCHES "\\)list\"|`|\\\${|\\\\")
        message(FATAL_ERROR "a list in ${rules_dir} holds )list\", a backquote, \${ or a backslash")
    endif()
endforeach()
