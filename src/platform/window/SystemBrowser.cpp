/*
 * Checks a link by its text alone and passes it on to SDL; open asks isWebAddress first, so a
 * refused link never reaches SDL.
 */
#include "platform/window/SystemBrowser.h"

#include "platform/log/Log.h"

#include <SDL2/SDL.h>
#include <string>

namespace engine {

bool SystemBrowser::isWebAddress(std::string_view url) {
    std::string_view rest;
    if (url.starts_with("https://")) {
        rest = url.substr(8);
    } else if (url.starts_with("http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    if (rest.empty() || rest.front() == '/') {
        return false;
    }
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        // The upper bound also refuses every byte of a non-ASCII character, so such an address
        // must arrive already encoded as ASCII.
        if (byte <= 0x20 || byte >= 0x7f) {
            return false;
        }
    }
    return true;
}

bool SystemBrowser::open(std::string_view url) {
    if (!isWebAddress(url)) {
        Log::error("Not opening a link that is no web address");
        return false;
    }
    // A string_view need not end in a null character, which SDL's C string must.
    const std::string address(url);
    if (SDL_OpenURL(address.c_str()) != 0) {
        Log::error("Cannot open " + address + " in the browser: " + SDL_GetError());
        return false;
    }
    return true;
}

} // namespace engine
