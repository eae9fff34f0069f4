#pragma once
// One libcurl easy transfer set up from a WebRequest, collecting the body and the
// status line; shared by the blocking form and the worker thread.
#include <string>

#include <curl/curl.h>

#include "engine/net/response_body.h"
#include "engine/net/web_request.h"
#include "engine/net/web_response.h"

namespace engine {

class CurlTransfer {
public:
    explicit CurlTransfer(const WebRequest& request);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    CURL* handle() const { return easy_; }
    // The response once curl reports the transfer finished with `code`.
    WebResponse Finish(CURLcode code);

    static void GlobalInit();

private:
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);

    CURL* easy_ = nullptr;
    curl_slist* headers_ = nullptr;
    ResponseBody body_;
    std::string statusLine_;
    std::string refused_;  // why the request was not sent
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace engine
