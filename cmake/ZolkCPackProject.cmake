# Read by cpack before it packs (CPACK_PROJECT_CONFIG_FILE). cpack takes the
# times of the archives' members and headers from SOURCE_DATE_EPOCH: unless
# the caller gave one, it is the sources' time, found when the build was
# configured. The modes of the .deb's own members still follow the umask of
# whoever runs cpack: scripts/release.sh packs with umask 022.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} "${CPACK_ZOLK_SOURCE_DATE_EPOCH}")
endif()
