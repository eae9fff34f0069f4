/*
 * Declares, with C linkage, the calls from C++ into the page's script for storage, links,
 * connectivity and fetches. Mounts, saves and fetches answer later, through exported functions
 * that the page calls back.
 */
#pragma once
// The functions of kestrel_library.js, the page side of the browser platform.
extern "C" {
void kestrel_web_mount(const char* path);
void kestrel_web_save();
void kestrel_web_open_url(const char* url);
int kestrel_web_split_url(const char* url, char* scheme, int schemeSize, char* host, int hostSize);
double kestrel_web_query_number(const char* name);
void kestrel_web_started();
int kestrel_web_online();
void kestrel_web_watch_online();
int kestrel_web_held();
void kestrel_web_failed();
void kestrel_web_fetch(int id, const char* method, const char* url, const char* headersJson, const char* body,
                       int bodyBytes, int timeoutMs);
}
