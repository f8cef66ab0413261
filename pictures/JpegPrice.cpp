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
  unsigned interval;  // MCUs between restart points, 0 for none
  unsigned long long dataBytes;
  unsigned long long restarts;  // restart markers within its data
};

// Every restart point costs its marker handling, whether a marker is found there or not; with a
// marker taken the decoder starts afresh, so a scan's restarts free at most that many MCUs from
// the ones before.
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
  const unsigned long long mcus = blocks / mcu;
  const unsigned long long points =
      scan.interval == 0 || mcus == 0 ? 0 : (mcus - 1) / scan.interval;
  const unsigned long long fresh = std::min(points, scan.restarts);
  const unsigned long long extra = price.Full - price.Empty;
  const unsigned long long handling = points * RestartPoint;
  // Even without data the first MCU is decoded, from zero bits.
  if (scan.dataBytes == 0 && fresh == 0) return handling + blocks * price.Empty + mcu * extra;
  if (dc || refinement) return handling + blocks * price.Full;
  return handling + blocks * price.Empty +
         std::min(blocks * extra, scan.dataBytes * DataByte + (fresh + 1) * mcu * extra);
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

// libjpeg ends the decode at these markers wherever it meets them after the first scan's header,
// with these codes; the walk refuses them at once. The reserved codes below SOF0 are refused too,
// though libjpeg takes them as errors only between scans: at a restart point it passes over such a
// marker and over everything up to the next one, so that what the walk would read as the
// marker's length may hide scans. No encoder writes any of them.
void RefuseEndingMarker(jpeg_decompress_struct& cinfo, int marker) {
  switch (marker) {
    case 0xD8:
      ERREXIT(&cinfo, JERR_SOI_DUPLICATE);
      break;
    case 0xC0:
    case 0xC1:
    case 0xC2:
    case 0xC9:
    case 0xCA:
      ERREXIT(&cinfo, JERR_SOF_DUPLICATE);
      break;
    case 0xC3:
    case 0xC5:
    case 0xC6:
    case 0xC7:
    case 0xC8:
    case 0xCB:
    case 0xCD:
    case 0xCE:
    case 0xCF:
      ERREXIT1(&cinfo, JERR_SOF_UNSUPPORTED, marker);
      break;
    default:
      if (marker < 0xC0 || marker == 0xDE || marker == 0xDF || (marker >= 0xF0 && marker <= 0xFD)) {
        ERREXIT1(&cinfo, JERR_UNKNOWN_MARKER, marker);
      }
  }
}

// A scan header after its marker, read as libjpeg's get_sos reads it, failing where it fails:
// scan entry i takes the first component from place i on with its id.
bool ReadScanHeader(jpeg_decompress_struct& cinfo, JpegLookAhead& walk, ScanSeen& scan) {
  const int high = walk.Byte();
  const int low = walk.Byte();
  const int count = walk.Byte();
  if (count < 0) return false;
  if ((high << 8 | low) != 2 * count + 6 || count < 1 || count > MAX_COMPS_IN_SCAN) {
    ERREXIT(&cinfo, JERR_BAD_LENGTH);
  }
  scan.count = count;
  const int candidates = std::min(cinfo.num_components, MAX_COMPS_IN_SCAN);
  for (int i = 0; i < count; ++i) {
    const int id = walk.Byte();
    if (walk.Byte() < 0) return false;
    int k = i;
    while (k < candidates && cinfo.comp_info[k].component_id != id) ++k;
    if (k == candidates) ERREXIT1(&cinfo, JERR_BAD_COMPONENT_ID, id);
    scan.components[i] = &cinfo.comp_info[k];
    for (int earlier = 0; earlier < i; ++earlier) {
      if (scan.components[earlier] == scan.components[i]) {
        ERREXIT1(&cinfo, JERR_BAD_COMPONENT_ID, id);
      }
    }
  }
  scan.ss = walk.Byte();
  walk.Byte();
  const int successive = walk.Byte();
  if (successive < 0) return false;
  scan.ah = successive >> 4;
  return true;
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
      scan.restarts * jpegwork::RestartPoint + blocks * price.Empty +
      std::min(blocks * extra, bytes * jpegwork::DataByte + (scan.restarts + 1) * mcu * extra);
  return decode + headerBytes * jpegwork::MarkerByte + bytes * jpegwork::EntropyByte +
         OutputPrice(cinfo, area);
}

// Goes through the rest of the file as libjpeg will, at every point where it reads markers. In a
// scan's data, 0xFF 0x00 is data, and a restart marker is taken at a restart point or passed over;
// the first other marker ends the data, and libjpeg's marker reader takes it from there, as it
// does between scans: restart markers and TEM carry nothing, DRI sets the restart interval of
// the scans after it, EOI ends the file, and every other marker it takes is followed by its
// length.
JpegWalk JpegScansPrice(jpeg_decompress_struct& cinfo, JpegOutputArea area, JpegLookAhead& walk,
                        unsigned long long headerBytes) {
  unsigned long long price = headerBytes * jpegwork::MarkerByte + OutputPrice(cinfo, area);
  unsigned long long entropyBytes = 0;
  unsigned interval = cinfo.restart_interval;
  int scans = 1;
  ScanSeen scan{};
  bool inScan = true;
  scan.count = cinfo.comps_in_scan;
  for (int i = 0; i < scan.count; ++i) scan.components[i] = cinfo.cur_comp_info[i];
  scan.ss = cinfo.Ss;
  scan.ah = cinfo.Ah;
  scan.interval = interval;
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
    if (c == 0x01) continue;
    endScan();
    RefuseEndingMarker(cinfo, c);
    if (c == 0xDA) {
      scan = ScanSeen{};
      if (!ReadScanHeader(cinfo, walk, scan)) break;
      scan.interval = interval;
      inScan = true;
      if (++scans > JpegScanLimit) ERREXIT(&cinfo, JERR_BAD_PROGRESSION);
      continue;
    }
    const int high = walk.Byte();
    const int low = walk.Byte();
    if (low < 0) break;
    const int length = high << 8 | low;
    if (c == 0xDD) {
      if (length != 4) ERREXIT(&cinfo, JERR_BAD_LENGTH);
      const int first = walk.Byte();
      const int second = walk.Byte();
      if (second < 0) break;
      interval = static_cast<unsigned>(first << 8 | second);
      continue;
    }
    if (length > 2) walk.Skip(static_cast<std::size_t>(length - 2));
  }
  endScan();
  const unsigned long long walked = walk.Bytes - walkedBefore;
  return {
      price + entropyBytes * jpegwork::EntropyByte + (walked - entropyBytes) * jpegwork::MarkerByte,
      scans};
}
