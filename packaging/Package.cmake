# The two Debian packages (cpack -G DEB in a build configured with -DDT_SYSTEM_CONFIG=ON;
# scripts/package does it with Debian's hardening flags).
set(CPACK_PACKAGE_NAME "store-data-transfer")
set(CPACK_PACKAGE_VENDOR "Store data-transfer team")
set(CPACK_PACKAGE_CONTACT "${DT_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DT_PACKAGE_MAINTAINER}")
set(CPACK_GENERATOR "DEB")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL cli)
if(TARGET dt)
  list(APPEND CPACK_COMPONENTS_ALL gui)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The packages of version 2.0.0 and before were one package, store-data-transfer, with
# every file; the Debian revision 1 lets both new packages take over from it.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_CLI_PACKAGE_NAME "store-data-transfer-cli")
set(CPACK_COMPONENT_CLI_DESCRIPTION
    "Store data transfer, headless: e-invoice export and FTP upload
dtctl runs beside a Taiwanese store's point-of-sale database: it writes
e-invoice messages (MIG 3.1 or 4.1) on the schedule kept in that database,
uploads them by FTP to the service centre and copies requested sales slips
to the head office. The systemd unit dtctl-serve runs the schedule as the
system user dt; the windowed program is in the package store-data-transfer.")
# passwd: useradd and userdel of the service user. The ODBC driver manager (libodbc2) comes
# from the shared library dependencies; tdsodbc is the SQL Server driver.
set(CPACK_DEBIAN_CLI_PACKAGE_DEPENDS "passwd")
set(CPACK_DEBIAN_CLI_PACKAGE_RECOMMENDS "tdsodbc")
set(CPACK_DEBIAN_CLI_PACKAGE_SUGGESTS "python3-pyftpdlib")
set(CPACK_DEBIAN_CLI_PACKAGE_BREAKS "store-data-transfer (<< 2.0.0-1)")
set(CPACK_DEBIAN_CLI_PACKAGE_REPLACES "store-data-transfer (<< 2.0.0-1)")
set(CPACK_DEBIAN_CLI_PACKAGE_CONTROL_EXTRA
    ${CMAKE_CURRENT_SOURCE_DIR}/postinst ${CMAKE_CURRENT_SOURCE_DIR}/prerm
    ${CMAKE_CURRENT_SOURCE_DIR}/postrm)

set(CPACK_DEBIAN_GUI_PACKAGE_NAME "store-data-transfer")
set(CPACK_COMPONENT_GUI_DESCRIPTION
    "Store data transfer: e-invoice export and upload in the tray
dt runs beside a Taiwanese store's point-of-sale database and shows in the
notification area what the schedule did: the e-invoice exports, their FTP
upload to the service centre and the sales slips sent to the head office.
It starts at every login; dtctl (store-data-transfer-cli) is its command-line
companion.")
set(CPACK_COMPONENT_GUI_DEPENDS cli)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
# Qt's own buttons in Traditional Chinese, and the font the window's texts need.
set(CPACK_DEBIAN_GUI_PACKAGE_DEPENDS "fonts-noto-cjk, qt6-translations-l10n")
set(CPACK_DEBIAN_GUI_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_SOURCE_DIR}/conffiles)

# A package made without DT_SYSTEM_CONFIG would put the autostart entry in /usr/etc.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/PackageCheck.cmake)
if(DT_SYSTEM_CONFIG)
  set(system_config 1)
else()
  set(system_config 0)
endif()
file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
     "if(CPACK_GENERATOR STREQUAL \"DEB\" AND NOT ${system_config})
  message(FATAL_ERROR \"Debian packages need -DDT_SYSTEM_CONFIG=ON (scripts/package)\")
endif()
")
include(CPack)
