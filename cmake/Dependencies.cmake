# The libraries the product calls, gathered in one interface target.
find_package (OpenSSL 3 REQUIRED)
find_package (ZLIB REQUIRED)
find_package (pugixml REQUIRED)
find_package (cereal REQUIRED)
find_package (RapidJSON REQUIRED)
find_package (CURL REQUIRED)

pkg_check_modules (VELMARO_PKG REQUIRED IMPORTED_TARGET
    libssh2 libavcodec libavformat libavutil libswresample libswscale
    lame libebur128 qrcodegencpp sigc++-3.0 hidapi-hidraw libudev dbus-1 alsa icu-i18n)

add_library (velmaro_deps INTERFACE)
target_link_libraries (velmaro_deps INTERFACE
    PkgConfig::VELMARO_PKG OpenSSL::SSL OpenSSL::Crypto ZLIB::ZLIB
    pugixml::pugixml cereal::cereal CURL::libcurl)
target_include_directories (velmaro_deps SYSTEM INTERFACE ${RAPIDJSON_INCLUDE_DIRS})
