#pragma once
// The one place that includes the C headers of libburn, libisofs and libisoburn (in the order
// they need) and owns their process-wide set-up. libisofs.h wants <stdint.h> first; libisoburn.h
// needs both others.
//
// Compiled as C++, libburn.h declares everything inside namespace burn, while libisofs.h and
// libisoburn.h name the same C structs (burn_drive, burn_disc, burn_source, ...) at global
// scope. They are one C type with two C++ spellings; toBurn() and toIso() below are the only
// place where the two meet.
#include <stdint.h>
#include <sys/types.h>

#include <libburn/libburn.h>
#include <libisofs/libisofs.h>
#include <libisoburn/libisoburn.h>

#include <memory>

namespace disclib::detail {

template <typename To, typename From>
To* sameCStruct(From* p) { return reinterpret_cast<To*>(p); }
inline burn::burn_drive* toBurn(::burn_drive* p) { return sameCStruct<burn::burn_drive>(p); }
inline burn::burn_disc* toBurn(::burn_disc* p) { return sameCStruct<burn::burn_disc>(p); }
inline burn::burn_source* toBurn(::burn_source* p) { return sameCStruct<burn::burn_source>(p); }
inline ::burn_drive* toIso(burn::burn_drive* p) { return sameCStruct<::burn_drive>(p); }
inline ::burn_disc* toIso(burn::burn_disc* p) { return sameCStruct<::burn_disc>(p); }
inline ::burn_write_opts* toIso(burn::burn_write_opts* p) {
  return sameCStruct<::burn_write_opts>(p);
}
inline ::burn_drive_info* toIso(burn::burn_drive_info* p) {
  return sameCStruct<::burn_drive_info>(p);
}

/// Initialises the three libraries once per process (thread-safe). False when they could not
/// be initialised; every later call then gives the same answer.
bool ensureBurnLibraries();

template <auto Free>
struct CallFree {
  template <typename T>
  void operator()(T* p) const { Free(p); }
};

using IsoImagePtr = std::unique_ptr<IsoImage, CallFree<&iso_image_unref>>;
using IsoWriteOptsPtr = std::unique_ptr<IsoWriteOpts, CallFree<&iso_write_opts_free>>;
using IsoReadOptsPtr = std::unique_ptr<IsoReadOpts, CallFree<&iso_read_opts_free>>;
using IsoDataSourcePtr = std::unique_ptr<IsoDataSource, CallFree<&iso_data_source_unref>>;
using BurnWriteOptsPtr =
    std::unique_ptr<burn::burn_write_opts, CallFree<&burn::burn_write_opts_free>>;
using BurnDiscPtr = std::unique_ptr<burn::burn_disc, CallFree<&burn::burn_disc_free>>;
using BurnSessionPtr = std::unique_ptr<burn::burn_session, CallFree<&burn::burn_session_free>>;
using BurnTrackPtr = std::unique_ptr<burn::burn_track, CallFree<&burn::burn_track_free>>;
using BurnSourcePtr = std::unique_ptr<burn::burn_source, CallFree<&burn::burn_source_free>>;

}  // namespace disclib::detail
