# The GNOME Shell extension that fixes the selection under GNOME on Wayland
# (src/desktop/gnome/extension/), installed where GNOME Shell looks for
# extensions, share/gnome-shell/extensions/<uuid>/, with its settings schema
# compiled beside it in schemas/, where the shell's getSettings() looks
# first. GNOME Shell 43 and 44 load extension.js as a script and 45 and
# later as an ES module: SORVIKEN_GNOME_SHELL_ENTRY says which entry is
# installed, by default the one for the gnome-shell found here. The build
# tree holds a copy that runs the built sorviken-convert, for the tests.
set(SORVIKEN_GNOME_EXTENSION_UUID "sorviken@sorviken.org")
set(extension_sources ${PROJECT_SOURCE_DIR}/src/desktop/gnome/extension)

# The newest GNOME Shell release that the module entry is written and
# checked for: raised with each GNOME release (March and September) once
# its porting guide shows nothing that the extension uses has changed, or
# the entry is changed to match (README, "GNOME versions").
set(SORVIKEN_GNOME_SHELL_NEWEST 51)

set(default_entry legacy)
find_program(GNOME_SHELL_PROGRAM gnome-shell)
if(GNOME_SHELL_PROGRAM)
    execute_process(COMMAND ${GNOME_SHELL_PROGRAM} --version
        OUTPUT_VARIABLE shell_version ERROR_QUIET RESULT_VARIABLE shell_status)
    if(shell_status EQUAL 0 AND shell_version MATCHES "GNOME Shell ([0-9]+)")
        set(found_shell ${CMAKE_MATCH_1})
        if(found_shell GREATER_EQUAL 45)
            set(default_entry module)
        endif()
        if(found_shell GREATER SORVIKEN_GNOME_SHELL_NEWEST)
            message(WARNING "GNOME Shell ${found_shell} is newer than the extension lists "
                "(up to ${SORVIKEN_GNOME_SHELL_NEWEST}): GNOME turns it off there until "
                "SORVIKEN_GNOME_SHELL_NEWEST in packaging/GnomeShellExtension.cmake is raised")
        endif()
    endif()
endif()
set(SORVIKEN_GNOME_SHELL_ENTRY ${default_entry} CACHE STRING
    "The GNOME Shell extension's entry: legacy (GNOME 43 and 44) or module (45 and later)")
if(SORVIKEN_GNOME_SHELL_ENTRY STREQUAL "legacy")
    set(entry_file legacyEntry.js)
    set(prefs_entry_file legacyPrefs.js)
    set(SORVIKEN_GNOME_SHELL_VERSIONS "\"43\", \"44\"")
elseif(SORVIKEN_GNOME_SHELL_ENTRY STREQUAL "module")
    set(entry_file moduleEntry.js)
    set(prefs_entry_file modulePrefs.js)
    set(SORVIKEN_GNOME_SHELL_VERSIONS "")
    foreach(version RANGE 45 ${SORVIKEN_GNOME_SHELL_NEWEST})
        list(APPEND SORVIKEN_GNOME_SHELL_VERSIONS "\"${version}\"")
    endforeach()
    list(JOIN SORVIKEN_GNOME_SHELL_VERSIONS ", " SORVIKEN_GNOME_SHELL_VERSIONS)
else()
    message(FATAL_ERROR "SORVIKEN_GNOME_SHELL_ENTRY is legacy or module, not ${SORVIKEN_GNOME_SHELL_ENTRY}")
endif()
# GNOME counts an extension's versions in whole numbers: 0.85 is 85.
math(EXPR SORVIKEN_GNOME_EXTENSION_VERSION "${PROJECT_VERSION_MAJOR} * 100 + ${PROJECT_VERSION_MINOR}")

set(extension_dir ${CMAKE_INSTALL_DATADIR}/gnome-shell/extensions/${SORVIKEN_GNOME_EXTENSION_UUID})
set(SORVIKEN_GNOME_EXTENSION_DIR ${CMAKE_BINARY_DIR}/gnome-shell-extension/${SORVIKEN_GNOME_EXTENSION_UUID})
set(SORVIKEN_GNOME_EXTENSION_DIR ${SORVIKEN_GNOME_EXTENSION_DIR} PARENT_SCOPE)
set(SORVIKEN_GNOME_EXTENSION_UUID ${SORVIKEN_GNOME_EXTENSION_UUID} PARENT_SCOPE)
set(extension_modules selectionFixer.js fixRules.js layoutRules.js clipboardKeeper.js shellInterface.js
    prefsPages.js)
foreach(module ${extension_modules})
    configure_file(${extension_sources}/${module} ${SORVIKEN_GNOME_EXTENSION_DIR}/${module} COPYONLY)
endforeach()
configure_file(${extension_sources}/${entry_file} ${SORVIKEN_GNOME_EXTENSION_DIR}/extension.js COPYONLY)
# The terminals and programs' keys that the program is built with too.
include(${PROJECT_SOURCE_DIR}/src/desktop/rules/BuiltInRules.cmake)
configure_file(${PROJECT_SOURCE_DIR}/src/desktop/rules/builtInRules.js.in
    ${SORVIKEN_GNOME_EXTENSION_DIR}/builtInRules.js @ONLY)
# The preferences window, in the form of the same GNOME versions.
configure_file(${extension_sources}/${prefs_entry_file} ${SORVIKEN_GNOME_EXTENSION_DIR}/prefs.js COPYONLY)

# The metadata names sorviken-convert and the clipboard's keeper by their
# absolute paths, which are known for the installed ones only when
# installing.
set(SORVIKEN_CONVERT_PATH "@SORVIKEN_CONVERT_PATH@")
set(SORVIKEN_SHELL_CLIPBOARD_PATH "@SORVIKEN_SHELL_CLIPBOARD_PATH@")
configure_file(${extension_sources}/metadata.json.in ${generated}/extension-metadata.json.in @ONLY)
file(READ ${generated}/extension-metadata.json.in metadata)
string(REPLACE "@SORVIKEN_CONVERT_PATH@" "$<TARGET_FILE:sorviken-convert>" metadata "${metadata}")
string(REPLACE "@SORVIKEN_SHELL_CLIPBOARD_PATH@" "$<TARGET_FILE:sorviken-shell-clipboard>"
    metadata "${metadata}")
file(GENERATE OUTPUT ${SORVIKEN_GNOME_EXTENSION_DIR}/metadata.json CONTENT "${metadata}")
install(CODE "
    set(SORVIKEN_CONVERT_PATH \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/sorviken-convert\")
    set(SORVIKEN_SHELL_CLIPBOARD_PATH
        \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBEXECDIR}/sorviken/sorviken-shell-clipboard\")
    configure_file(\"${generated}/extension-metadata.json.in\"
        \"${generated}/installed/extension-metadata.json\" @ONLY)")

find_program(GLIB_COMPILE_SCHEMAS glib-compile-schemas REQUIRED)
set(schema ${extension_sources}/schemas/org.sorviken.shell.gschema.xml)
set(schemas_dir ${SORVIKEN_GNOME_EXTENSION_DIR}/schemas)
add_custom_command(
    OUTPUT ${schemas_dir}/gschemas.compiled
    COMMAND ${CMAKE_COMMAND} -E make_directory ${schemas_dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${schema} ${schemas_dir}/
    COMMAND ${GLIB_COMPILE_SCHEMAS} --strict ${schemas_dir}
    DEPENDS ${schema}
    COMMENT "Compiling the GNOME Shell extension's settings schema")
add_custom_target(sorviken_gnome_extension ALL DEPENDS ${schemas_dir}/gschemas.compiled)

install(FILES ${generated}/installed/extension-metadata.json
    DESTINATION ${extension_dir} RENAME metadata.json)
install(FILES ${SORVIKEN_GNOME_EXTENSION_DIR}/extension.js ${SORVIKEN_GNOME_EXTENSION_DIR}/prefs.js
    ${extension_sources}/prefsPages.js ${extension_sources}/selectionFixer.js ${extension_sources}/fixRules.js
    ${extension_sources}/layoutRules.js ${SORVIKEN_GNOME_EXTENSION_DIR}/builtInRules.js
    ${extension_sources}/clipboardKeeper.js ${extension_sources}/shellInterface.js
    DESTINATION ${extension_dir})
install(FILES ${schema} ${schemas_dir}/gschemas.compiled DESTINATION ${extension_dir}/schemas)
