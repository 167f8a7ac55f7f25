/*
 * Keeps one process-wide service pointer that is not owned; while it is null, current() answers
 * with the shared placeholder, so callers always get a service.
 */
#include "platform/ads/AdService.h"

#include "platform/ads/PlaceholderAdService.h"

namespace engine {

namespace {
AdService* s_installed = nullptr;
}

AdService& AdService::current() {
    if (s_installed) return *s_installed;
    return PlaceholderAdService::shared();
}

PlaceholderAdService& PlaceholderAdService::shared() {
    static PlaceholderAdService placeholder;
    return placeholder;
}

void AdService::install(AdService* service) { s_installed = service; }

}  // namespace engine
