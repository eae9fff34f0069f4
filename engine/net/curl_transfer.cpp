#include "engine/net/curl_transfer.h"

#include <algorithm>
#include <mutex>

#include <fmt/format.h>

namespace engine {
namespace {

std::string Trim(std::string text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

void CurlTransfer::GlobalInit() {
    static std::once_flag once;
    // Whichever thread builds the first transfer runs the global setup; others arriving meanwhile
    // wait for it.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlTransfer::CurlTransfer(const WebRequest& request) : body_(request.maxBodyBytes) {
    GlobalInit();
    refused_ = request.CredentialFault();
    if (!refused_.empty()) return;
    easy_ = curl_easy_init();
    if (!easy_) return;
    curl_easy_setopt(easy_, CURLOPT_URL, request.url.c_str());
    // Only web addresses: a configured address must not reach files or other schemes.
    // A request that carries credentials over https is not redirected to plain http.
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, request.CarriesCredentials() ? "https" : "http,https");
    // A body announced longer than the limit is refused before it arrives; one that
    // does not announce its length is cut off in OnBody.
    curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(body_.maxBytes()));
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, 8L);
    // Stated rather than left to the library's defaults: a certificate that no trusted
    // authority signed, or that names another host, ends the transfer.
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.caFile.empty()) curl_easy_setopt(easy_, CURLOPT_CAINFO, request.caFile.c_str());
    // Signals would reach whichever thread runs the transfer.
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutMs > 0 ? request.timeoutMs : 0));
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    if (request.method == HttpMethod::Post) {
        curl_easy_setopt(easy_, CURLOPT_POST, 1L);
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy_, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    }
    for (const auto& [name, value] : request.headers) {
        const std::string line = fmt::format("{}: {}", name, value);
        headers_ = curl_slist_append(headers_, line.c_str());
    }
    if (headers_) curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
}

CurlTransfer::~CurlTransfer() {
    if (easy_) curl_easy_cleanup(easy_);
    if (headers_) curl_slist_free_all(headers_);
}

size_t CurlTransfer::OnBody(char* data, size_t size, size_t count, void* self) {
    auto& transfer = *static_cast<CurlTransfer*>(self);
    const size_t bytes = size * count;
    if (!transfer.body_.Append(data, bytes)) return CURL_WRITEFUNC_ERROR;  // ends the transfer
    return bytes;
}

size_t CurlTransfer::OnHeader(char* data, size_t size, size_t count, void* self) {
    const std::string_view line(data, size * count);
    // Each response of a redirect chain starts with its status line; keep the last.
    if (line.starts_with("HTTP/")) static_cast<CurlTransfer*>(self)->statusLine_ = Trim(std::string(line));
    return size * count;
}

WebResponse CurlTransfer::Finish(CURLcode code) {
    WebResponse response;
    if (!refused_.empty()) {
        response.result = WebRequestResult::ConnectionError;
        response.error = refused_;
        return response;
    }
    if (body_.tooLong() || code == CURLE_FILESIZE_EXCEEDED) {
        response.result = WebRequestResult::ConnectionError;
        response.error = body_.TooLongError();
        return response;
    }
    if (!easy_) {
        response.result = WebRequestResult::ConnectionError;
        response.error = "Could not create a transfer";
        return response;
    }
    if (code != CURLE_OK) {
        response.result = WebRequestResult::ConnectionError;
        response.timedOut = code == CURLE_OPERATION_TIMEDOUT;
        response.error = errorBuffer_[0] ? std::string(errorBuffer_) : std::string(curl_easy_strerror(code));
        return response;
    }
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    response.responseCode = status;
    response.text = std::move(body_.text());
    if (status >= 400) {
        response.result = WebRequestResult::ProtocolError;
        response.error = statusLine_.empty() ? "HTTP " + std::to_string(status) : statusLine_;
    } else {
        response.result = WebRequestResult::Success;
    }
    return response;
}

}  // namespace engine
