#include "pictures/JpegPrice.h"

#include <algorithm>
#include <cstdio>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
// Message codes, for the errors raised here.
#include <jerror.h>

namespace {

// The blocks one scan visits: those of its one component, or every MCU of an interleaved scan.
unsigned long long ScanBlocks(const jpeg_decompress_struct& cinfo, int count,
                              jpeg_component_info* const* components) {
  if (count == 1) {
    return static_cast<unsigned long long>(components[0]->width_in_blocks) *
           components[0]->height_in_blocks;
  }
  const unsigned long long mcuWidth = static_cast<unsigned>(cinfo.max_h_samp_factor) * DCTSIZE;
  const unsigned long long mcuHeight = static_cast<unsigned>(cinfo.max_v_samp_factor) * DCTSIZE;
  const unsigned long long mcus = (cinfo.image_width + mcuWidth - 1) / mcuWidth *
                                  ((cinfo.image_height + mcuHeight - 1) / mcuHeight);
  unsigned long long perMcu = 0;
  for (int i = 0; i < count; ++i) {
    perMcu += static_cast<unsigned>(components[i]->h_samp_factor * components[i]->v_samp_factor);
  }
  return mcus * perMcu;
}

unsigned long long McuBlocks(int count, jpeg_component_info* const* components) {
  if (count == 1) return 1;
  unsigned long long blocks = 0;
  for (int i = 0; i < count; ++i) {
    blocks += static_cast<unsigned>(components[i]->h_samp_factor * components[i]->v_samp_factor);
  }
  return blocks;
}

// One scan as the walk found it.
struct ScanSeen {
  int count;
  jpeg_component_info* components[MAX_COMPS_IN_SCAN];
  int ss;
  int ah;
  unsigned long long dataBytes;
  unsigned long long restarts;
};

unsigned long long PriceOfScan(const jpeg_decompress_struct& cinfo, const ScanSeen& scan) {
  using namespace jpegwork;
  const bool progressive = cinfo.progressive_mode;
  const bool dc = progressive && scan.ss == 0;
  const bool refinement = progressive && scan.ah != 0;
  const ScanPrice price = !progressive ? Sequential
                          : dc         ? (refinement ? DcRefinement : DcFirst)
                          : refinement ? AcRefinement
                                       : AcFirst;
  const unsigned long long blocks = ScanBlocks(cinfo, scan.count, scan.components);
  const unsigned long long mcu = McuBlocks(scan.count, scan.components);
  const unsigned long long extra = price.Full - price.Empty;
  // Even without data the first MCU is decoded, from zero bits.
  if (scan.dataBytes == 0 && scan.restarts == 0) return blocks * price.Empty + mcu * extra;
  if (dc || refinement) return blocks * price.Full;
  return blocks * price.Empty +
         std::min(blocks * extra, scan.dataBytes * DataByte + (scan.restarts + 1) * mcu * extra);
}

// The blocks of each component behind `width` x `height` pixels at the picture's top left,
// with a block of margin for upsampling and smoothing.
unsigned long long BlocksBehind(const jpeg_decompress_struct& cinfo, unsigned long long width,
                                unsigned long long height) {
  unsigned long long blocks = 0;
  for (int c = 0; c < cinfo.num_components; ++c) {
    const jpeg_component_info& component = cinfo.comp_info[c];
    const unsigned long long across = static_cast<unsigned>(cinfo.max_h_samp_factor) * DCTSIZE;
    const unsigned long long down = static_cast<unsigned>(cinfo.max_v_samp_factor) * DCTSIZE;
    const unsigned long long columns = (width * component.h_samp_factor + across - 1) / across + 1;
    const unsigned long long rows = (height * component.v_samp_factor + down - 1) / down + 2;
    blocks += std::min<unsigned long long>(columns, component.width_in_blocks) *
              std::min<unsigned long long>(rows, component.height_in_blocks);
  }
  return blocks;
}

// The work of the rows shown, and of the whole picture's coefficients when libjpeg holds them.
unsigned long long OutputPrice(const jpeg_decompress_struct& cinfo, JpegOutputArea area) {
  const unsigned long long rows =
      area.Scaled ? cinfo.image_height : static_cast<unsigned>(area.StoredHeight);
  const unsigned long long columns =
      area.Scaled ? cinfo.image_width
                  : static_cast<unsigned>(area.StoredWidth) +
                        static_cast<unsigned>(cinfo.max_h_samp_factor) * DCTSIZE;
  // A block scaled to e/8 of its size costs about (e/8)^2 of a whole one, but never less than a
  // quarter: the inverse transform's setup and the row handling stay.
  const unsigned long long eighths = area.Scaled ? cinfo.scale_num : 8;
  const unsigned long long perBlock =
      jpegwork::OutputBlock * std::max<unsigned long long>(eighths * eighths, 16) / 64;
  unsigned long long price = BlocksBehind(cinfo, columns, rows) * perBlock;
  if (jpeg_has_multiple_scans(const_cast<j_decompress_ptr>(&cinfo))) {
    price += BlocksBehind(cinfo, cinfo.image_width, cinfo.image_height) * jpegwork::PictureBlock;
  }
  return price;
}

}  // namespace

// A single scan is decoded as the rows are read, so it costs the rows shown: the whole width of
// their blocks for the entropy decoder, paid above the empty price as far as the file's bytes
// within the byte limit and its restarts allow, as a first AC scan is.
unsigned long long JpegSingleScanPrice(const jpeg_decompress_struct& cinfo, JpegOutputArea area,
                                       std::uint64_t fileBytes, unsigned long long headerBytes) {
  const unsigned long long rows =
      area.Scaled ? cinfo.image_height : static_cast<unsigned>(area.StoredHeight);
  const unsigned long long bytes = std::min<std::uint64_t>(fileBytes, JpegByteLimit);
  ScanSeen scan{};
  scan.count = cinfo.comps_in_scan;
  for (int i = 0; i < scan.count; ++i) scan.components[i] = cinfo.cur_comp_info[i];
  const unsigned long long blocks = BlocksBehind(cinfo, cinfo.image_width, rows);
  const unsigned long long mcu = McuBlocks(scan.count, scan.components);
  scan.dataBytes = bytes;
  scan.restarts = cinfo.restart_interval == 0 ? 0 : blocks / mcu / cinfo.restart_interval;
  const jpegwork::ScanPrice price = jpegwork::Sequential;
  const unsigned long long extra = price.Full - price.Empty;
  const unsigned long long decode =
      blocks * price.Empty +
      std::min(blocks * extra, bytes * jpegwork::DataByte + (scan.restarts + 1) * mcu * extra);
  return decode + headerBytes * jpegwork::MarkerByte + bytes * jpegwork::EntropyByte +
         OutputPrice(cinfo, area);
}

// Finds every further scan header the way libjpeg's marker reader will. Bytes 0xFF 0x00 and
// restart markers are entropy data; any other marker is followed by its length.
unsigned long long JpegScansPrice(jpeg_decompress_struct& cinfo, JpegOutputArea area,
                                  JpegLookAhead& walk, unsigned long long headerBytes) {
  unsigned long long price = headerBytes * jpegwork::MarkerByte + OutputPrice(cinfo, area);
  unsigned long long entropyBytes = 0;
  int scans = 1;
  ScanSeen scan{};
  bool inScan = true;
  scan.count = cinfo.comps_in_scan;
  for (int i = 0; i < scan.count; ++i) scan.components[i] = cinfo.cur_comp_info[i];
  scan.ss = cinfo.Ss;
  scan.ah = cinfo.Ah;
  auto endScan = [&] {
    if (inScan) {
      price += PriceOfScan(cinfo, scan);
      entropyBytes += scan.dataBytes;
    }
    inScan = false;
  };
  const unsigned long long walkedBefore = walk.Bytes;
  for (int c = walk.Byte(); c >= 0; c = walk.Byte()) {
    if (c != 0xFF) {
      if (inScan) ++scan.dataBytes;
      continue;
    }
    do {
      c = walk.Byte();
    } while (c == 0xFF);
    if (c < 0 || c == JPEG_EOI) break;
    if (c == 0) {
      if (inScan) scan.dataBytes += 2;
      continue;
    }
    if (c >= 0xD0 && c <= 0xD7) {
      if (inScan) ++scan.restarts;
      continue;
    }
    endScan();
    // TEM and SOI carry no length.
    if (c == 0x01 || c == 0xD8) continue;
    const int high = walk.Byte();
    const int low = walk.Byte();
    if (low < 0) break;
    int rest = (high << 8 | low) - 2;
    if (c == 0xDA) {
      const int count = walk.Byte();
      --rest;
      // Matched as libjpeg matches them, where several components may share an id. A scan it
      // would refuse is not priced: the decode stops there.
      scan = ScanSeen{};
      scan.count = count;
      const int candidates = std::min(cinfo.num_components, MAX_COMPS_IN_SCAN);
      bool valid = count >= 1 && count <= MAX_COMPS_IN_SCAN && rest == 2 * count + 3;
      for (int i = 0; valid && i < count; ++i, rest -= 2) {
        const int id = walk.Byte();
        walk.Byte();
        int k = 0;
        while (k < candidates && (cinfo.comp_info[k].component_id != id ||
                                  std::find(scan.components, scan.components + i,
                                            &cinfo.comp_info[k]) != scan.components + i)) {
          ++k;
        }
        valid = k < candidates;
        if (valid) scan.components[i] = &cinfo.comp_info[k];
      }
      if (valid) {
        scan.ss = walk.Byte();
        walk.Byte();
        scan.ah = walk.Byte() >> 4;
        rest -= 3;
      }
      ++scans;
      inScan = valid;
      if (scans > JpegScanLimit) ERREXIT(&cinfo, JERR_BAD_PROGRESSION);
    }
    if (rest > 0) walk.Skip(static_cast<std::size_t>(rest));
  }
  endScan();
  const unsigned long long walked = walk.Bytes - walkedBefore;
  return price + entropyBytes * jpegwork::EntropyByte +
         (walked - entropyBytes) * jpegwork::MarkerByte;
}
