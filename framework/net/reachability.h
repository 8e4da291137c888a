#pragma once
// Whether the device has any network at all: an interface that is up, not
// the loopback, and has an address. Says nothing of whether the internet
// answers; the connectivity check does that.
namespace tessaro::net {
bool AnyNetworkReachable();
}
