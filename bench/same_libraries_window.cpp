// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up benchmark's window linking the same libraries as the
// program: the bare window (bare_window.cpp), and before it one trivial
// call into each library the program links (Qt Network and Qt D-Bus,
// json-c, libcurl, libpsl, SQLite, libsodium, libpng, OpenSSL's libcrypto),
// so that each is loaded, relocated and initialised as in the program,
// while none does any of the program's work.
#include <curl/curl.h>
#include <json-c/json.h>
#include <libpsl.h>
#include <openssl/crypto.h>
#include <png.h>
#include <sodium.h>
#include <sqlite3.h>

#include <QDBusObjectPath>
#include <QHostAddress>
#include <cstdio>

#include "bare_window.h"

int main(int argc, char** argv) {
  // The versions, written where nobody reads them, so that no call is
  // left out. libcurl's is curl_version_info's: curl_version() builds its
  // text by asking each library behind libcurl, and OpenLDAP's answer
  // initialises OpenLDAP and SASL, which load every SASL plug-in and
  // Berkeley DB behind one of them (1.1 MB the program never spends).
  std::FILE* sink = std::fopen("/dev/null", "w");
  std::fprintf(sink, "%s %s %s %s %s %s %u %s %s\n", json_c_version(),
               curl_version_info(CURLVERSION_NOW)->version, psl_get_version(), sqlite3_libversion(),
               sodium_version_string(), OpenSSL_version(OPENSSL_VERSION),
               png_access_version_number(),
               qPrintable(QHostAddress(QHostAddress::LocalHost).toString()),
               qPrintable(QDBusObjectPath("/").path()));
  std::fclose(sink);
  return RunBareWindow(argc, argv);
}
