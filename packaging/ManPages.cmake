# Manual pages. dtctl's is made from its --help and --version by help2man, with the sections
# its help has no room for from man/dtctl.h2m; dt has no command line of its own, so its page
# is written by hand (man/dt.1). On by default in package builds, where help2man is needed.
option(DT_MAN_PAGES "Make and install the manual pages of dt and dtctl (needs help2man)"
       ${DT_SYSTEM_CONFIG})
if(NOT DT_MAN_PAGES)
  return()
endif()
find_program(HELP2MAN help2man REQUIRED)
set(man_dir "${CMAKE_INSTALL_MANDIR}/man1")

if(TARGET dtctl)
  set(dtctl_man ${CMAKE_CURRENT_BINARY_DIR}/dtctl.1.gz)
  # The default configuration path in the help follows the environment (and dtctl makes its
  # folder): it runs in a folder of the build, which the page then names as a user's.
  add_custom_command(
    OUTPUT ${dtctl_man}
    COMMAND ${CMAKE_COMMAND} -E env --unset=TMPDIR XDG_STATE_HOME=manstate ${HELP2MAN}
      --no-info --section=1 "--name=command-line companion of the store data-transfer program"
      --include=${CMAKE_CURRENT_SOURCE_DIR}/man/dtctl.h2m --output=dtctl.1 $<TARGET_FILE:dtctl>
    COMMAND sed -i "s|manstate/|~/.local/state/|g" dtctl.1
    COMMAND gzip -9nf dtctl.1
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DEPENDS dtctl ${CMAKE_CURRENT_SOURCE_DIR}/man/dtctl.h2m
    VERBATIM)
  list(APPEND package_docs ${dtctl_man})
  install(FILES ${dtctl_man} DESTINATION ${man_dir} COMPONENT cli)
endif()

if(TARGET dt)
  set(dt_man ${CMAKE_CURRENT_BINARY_DIR}/dt.1.gz)
  configure_file(man/dt.1 ${CMAKE_CURRENT_BINARY_DIR}/dt.1 @ONLY)
  add_custom_command(
    OUTPUT ${dt_man}
    COMMAND gzip -9n -c ${CMAKE_CURRENT_BINARY_DIR}/dt.1 > ${dt_man}
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/dt.1
    VERBATIM)
  list(APPEND package_docs ${dt_man})
  install(FILES ${dt_man} DESTINATION ${man_dir} COMPONENT gui)
endif()
