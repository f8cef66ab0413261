#include <algorithm>
#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <cstring>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
// Message codes, for the errors raised here.
#include <jerror.h>

#include "pictures/Decoders.h"
#include "pictures/PictureErrors.h"
#include "pictures/Xmp.h"

namespace {

constexpr std::size_t JpegChunk = 4096;

struct JpegErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  bool refuseDamagedData;
};

struct JpegJob;

struct JpegSource {
  jpeg_source_mgr pub;
  JpegInput* input;
  JpegJob* job;
  boolean startOfFile;
  JOCTET buffer[JpegChunk];
};

// Everything the decode touches lives here, so nothing the C frames see has a destructor and
// nothing is lost in registers across a longjmp.
struct JpegJob {
  jpeg_decompress_struct cinfo;
  JpegErrorManager error;
  jpeg_progress_mgr progress;
  JpegSource source;
  bool workChecked;
  const JpegClock* clock;
  unsigned long long budget;
  // Set to stop once the file is priced.
  bool priceOnly;
  bool priced;
  unsigned long long price;
  // Since the clock's epoch; a duration, unlike a time point, may be cleared with memset.
  std::chrono::steady_clock::duration deadline;
  int visibleWidth;
  int visibleHeight;
  // Set for a whole picture scaled down to at least this size instead of cut to the visible area.
  bool scaled;
  int atLeastWidth;
  int atLeastHeight;
  int naturalWidth;
  int naturalHeight;
  int storedWidth;
  int storedHeight;
  int channels;
  // Set between the two stages: where row y of the picture goes.
  std::uint8_t* target;
  std::size_t targetStride;
  int failure;
  // The XMP packet the header carried, in libjpeg's memory; null if none.
  const JOCTET* xmp;
  unsigned xmpLength;
  JOCTET walkBuffer[JpegChunk];
};

extern "C" void JpegFail(j_common_ptr cinfo) {
  auto* error = reinterpret_cast<JpegErrorManager*>(cinfo->err);
  std::longjmp(error->jump, 1);
}

void CheckDeadline(JpegJob* job) {
  if (job->clock->Now().time_since_epoch() > job->deadline) {
    ERREXIT(reinterpret_cast<j_common_ptr>(&job->cinfo), JERR_BAD_PROGRESSION);
  }
}

// Reads up to a chunk, and at most one byte past the byte limit, which ends the decode.
std::size_t ReadWithinLimit(JpegJob* job, JOCTET* buffer) {
  JpegInput* input = job->source.input;
  if (input->Offset() > JpegByteLimit) {
    ERREXIT(reinterpret_cast<j_common_ptr>(&job->cinfo), JERR_IMAGE_TOO_BIG);
  }
  return input->Read(buffer,
                     std::min<std::uint64_t>(JpegChunk, JpegByteLimit + 1 - input->Offset()));
}

extern "C" void JpegMessage(j_common_ptr cinfo, int level) {
  const auto* error = reinterpret_cast<JpegErrorManager*>(cinfo->err);
  if (level >= 0 || !error->refuseDamagedData) return;
  const int code = error->pub.msg_code;
  if (code == JWRN_HIT_MARKER || code == JWRN_HUFF_BAD_CODE || code == JWRN_JPEG_EOF ||
      code == JWRN_MUST_RESYNC || code == JWRN_BOGUS_PROGRESSION) {
    JpegFail(cinfo);
  }
}
extern "C" void JpegIgnoreOutput(j_common_ptr) {}

extern "C" void JpegInitSource(j_decompress_ptr cinfo) {
  reinterpret_cast<JpegSource*>(cinfo->src)->startOfFile = TRUE;
}

// As libjpeg's own file source does: an empty file is an error, a file that ends early gets a
// warning and an end-of-image marker.
extern "C" boolean JpegFillInput(j_decompress_ptr cinfo) {
  auto* source = reinterpret_cast<JpegSource*>(cinfo->src);
  CheckDeadline(source->job);
  std::size_t count = ReadWithinLimit(source->job, source->buffer);
  if (count == 0) {
    if (source->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    source->buffer[0] = 0xFF;
    source->buffer[1] = JPEG_EOI;
    count = 2;
  }
  source->pub.next_input_byte = source->buffer;
  source->pub.bytes_in_buffer = count;
  source->startOfFile = FALSE;
  return TRUE;
}

// Skipped marker data is passed over without reading it.
extern "C" void JpegSkipInput(j_decompress_ptr cinfo, long count) {
  auto* source = reinterpret_cast<JpegSource*>(cinfo->src);
  if (count <= 0) return;
  const auto wanted = static_cast<unsigned long>(count);
  if (wanted <= source->pub.bytes_in_buffer) {
    source->pub.next_input_byte += wanted;
    source->pub.bytes_in_buffer -= wanted;
    return;
  }
  source->input->SeekTo(source->input->Offset() + (wanted - source->pub.bytes_in_buffer));
  source->pub.bytes_in_buffer = 0;
}

extern "C" void JpegTermSource(j_decompress_ptr) {}

// The blocks one scan visits: those of its one component, or every MCU of an interleaved scan.
unsigned long long ScanBlocks(const jpeg_decompress_struct* cinfo, int count,
                              jpeg_component_info* const* components) {
  if (count == 1) {
    return static_cast<unsigned long long>(components[0]->width_in_blocks) *
           components[0]->height_in_blocks;
  }
  const unsigned long long mcuWidth = static_cast<unsigned>(cinfo->max_h_samp_factor) * DCTSIZE;
  const unsigned long long mcuHeight = static_cast<unsigned>(cinfo->max_v_samp_factor) * DCTSIZE;
  const unsigned long long mcus = (cinfo->image_width + mcuWidth - 1) / mcuWidth *
                                  ((cinfo->image_height + mcuHeight - 1) / mcuHeight);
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

unsigned long long PriceOfScan(const jpeg_decompress_struct* cinfo, const ScanSeen& scan) {
  using namespace jpegwork;
  const bool progressive = cinfo->progressive_mode;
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
unsigned long long BlocksBehind(const jpeg_decompress_struct* cinfo, unsigned long long width,
                                unsigned long long height) {
  unsigned long long blocks = 0;
  for (int c = 0; c < cinfo->num_components; ++c) {
    const jpeg_component_info& component = cinfo->comp_info[c];
    const unsigned long long across = static_cast<unsigned>(cinfo->max_h_samp_factor) * DCTSIZE;
    const unsigned long long down = static_cast<unsigned>(cinfo->max_v_samp_factor) * DCTSIZE;
    const unsigned long long columns = (width * component.h_samp_factor + across - 1) / across + 1;
    const unsigned long long rows = (height * component.v_samp_factor + down - 1) / down + 2;
    blocks += std::min<unsigned long long>(columns, component.width_in_blocks) *
              std::min<unsigned long long>(rows, component.height_in_blocks);
  }
  return blocks;
}

// Reads ahead from where libjpeg stands without disturbing it: first what is left in its buffer,
// then the input, whose offset the caller puts back.
struct ScanWalk {
  JpegJob* job;
  const JOCTET* next;
  std::size_t left;
  unsigned long long bytes;

  int Byte() {
    if (left == 0) {
      CheckDeadline(job);
      left = ReadWithinLimit(job, job->walkBuffer);
      next = job->walkBuffer;
      if (left == 0) return -1;
    }
    --left;
    ++bytes;
    return *next++;
  }
  void Skip(std::size_t count) {
    bytes += count;
    if (count <= left) {
      next += count;
      left -= count;
      return;
    }
    job->source.input->SeekTo(job->source.input->Offset() + (count - left));
    left = 0;
  }
};

// The work of the rows shown, and of the whole picture's coefficients when libjpeg holds them.
unsigned long long OutputPrice(JpegJob* job) {
  jpeg_decompress_struct* cinfo = &job->cinfo;
  const unsigned long long rows =
      job->scaled ? cinfo->image_height : static_cast<unsigned>(job->storedHeight);
  const unsigned long long columns =
      job->scaled ? cinfo->image_width
                  : static_cast<unsigned>(job->storedWidth) +
                        static_cast<unsigned>(cinfo->max_h_samp_factor) * DCTSIZE;
  // A block scaled to e/8 of its size costs about (e/8)^2 of a whole one, but never less than a
  // quarter: the inverse transform's setup and the row handling stay.
  const unsigned long long eighths = job->scaled ? cinfo->scale_num : 8;
  const unsigned long long perBlock =
      jpegwork::OutputBlock * std::max<unsigned long long>(eighths * eighths, 16) / 64;
  unsigned long long price = BlocksBehind(cinfo, columns, rows) * perBlock;
  if (jpeg_has_multiple_scans(cinfo)) {
    price += BlocksBehind(cinfo, cinfo->image_width, cinfo->image_height) * jpegwork::PictureBlock;
  }
  return price;
}

void CheckPrice(JpegJob* job, unsigned long long price) {
  job->price = price;
  job->priced = true;
  if (price > job->budget || job->priceOnly) {
    ERREXIT(reinterpret_cast<j_common_ptr>(&job->cinfo), JERR_BAD_PROGRESSION);
  }
}

// A single scan is decoded as the rows are read, so it costs the rows shown: the whole width of
// their blocks for the entropy decoder, paid above the empty price as far as the file's bytes
// within the byte limit and its restarts allow, as a first AC scan is.
void PriceSingleScan(JpegJob* job) {
  jpeg_decompress_struct* cinfo = &job->cinfo;
  const unsigned long long rows =
      job->scaled ? cinfo->image_height : static_cast<unsigned>(job->storedHeight);
  const unsigned long long bytes =
      std::min<std::uint64_t>(job->source.input->KnownSize(), JpegByteLimit);
  ScanSeen scan{};
  scan.count = cinfo->comps_in_scan;
  for (int i = 0; i < scan.count; ++i) scan.components[i] = cinfo->cur_comp_info[i];
  const unsigned long long blocks = BlocksBehind(cinfo, cinfo->image_width, rows);
  const unsigned long long mcu = McuBlocks(scan.count, scan.components);
  scan.dataBytes = bytes;
  scan.restarts = cinfo->restart_interval == 0 ? 0 : blocks / mcu / cinfo->restart_interval;
  const jpegwork::ScanPrice price = jpegwork::Sequential;
  const unsigned long long extra = price.Full - price.Empty;
  const unsigned long long decode =
      blocks * price.Empty +
      std::min(blocks * extra, bytes * jpegwork::DataByte + (scan.restarts + 1) * mcu * extra);
  const unsigned long long header = job->source.input->Offset() - job->source.pub.bytes_in_buffer;
  CheckPrice(job, decode + header * jpegwork::MarkerByte + bytes * jpegwork::EntropyByte +
                      OutputPrice(job));
}

// Finds every further scan header the way libjpeg's marker reader will, and prices the file
// before its first scan is decoded. Bytes 0xFF 0x00 and restart markers are entropy data;
// any other marker is followed by its length.
void PriceScans(JpegJob* job) {
  jpeg_decompress_struct* cinfo = &job->cinfo;
  const std::uint64_t resume = job->source.input->Offset();
  const unsigned long long header = resume - job->source.pub.bytes_in_buffer;
  unsigned long long price = header * jpegwork::MarkerByte + OutputPrice(job);
  unsigned long long entropyBytes = 0;
  int scans = 1;
  ScanSeen scan{};
  bool inScan = true;
  scan.count = cinfo->comps_in_scan;
  for (int i = 0; i < scan.count; ++i) scan.components[i] = cinfo->cur_comp_info[i];
  scan.ss = cinfo->Ss;
  scan.ah = cinfo->Ah;
  auto endScan = [&] {
    if (inScan) {
      price += PriceOfScan(cinfo, scan);
      entropyBytes += scan.dataBytes;
    }
    inScan = false;
  };
  ScanWalk walk{job, job->source.pub.next_input_byte, job->source.pub.bytes_in_buffer, 0};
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
      const int candidates = std::min(cinfo->num_components, MAX_COMPS_IN_SCAN);
      bool valid = count >= 1 && count <= MAX_COMPS_IN_SCAN && rest == 2 * count + 3;
      for (int i = 0; valid && i < count; ++i, rest -= 2) {
        const int id = walk.Byte();
        walk.Byte();
        int k = 0;
        while (k < candidates && (cinfo->comp_info[k].component_id != id ||
                                  std::find(scan.components, scan.components + i,
                                            &cinfo->comp_info[k]) != scan.components + i)) {
          ++k;
        }
        valid = k < candidates;
        if (valid) scan.components[i] = &cinfo->comp_info[k];
      }
      if (valid) {
        scan.ss = walk.Byte();
        walk.Byte();
        scan.ah = walk.Byte() >> 4;
        rest -= 3;
      }
      ++scans;
      inScan = valid;
      if (scans > JpegScanLimit) ERREXIT(cinfo, JERR_BAD_PROGRESSION);
    }
    if (rest > 0) walk.Skip(static_cast<std::size_t>(rest));
  }
  endScan();
  CheckPrice(job, price + entropyBytes * jpegwork::EntropyByte +
                      (walk.bytes - entropyBytes) * jpegwork::MarkerByte);
  job->source.input->SeekTo(resume);
}

// libjpeg calls this before each step of its work: in a multi-scan file the first call comes
// after the coefficient buffer is sized and before any scan is decoded, in a single-scan file
// before the first row.
extern "C" void JpegMonitor(j_common_ptr common) {
  auto* job = reinterpret_cast<JpegJob*>(common);
  if (!job->workChecked) {
    job->workChecked = true;
    if (jpeg_has_multiple_scans(&job->cinfo)) {
      PriceScans(job);
    } else {
      PriceSingleScan(job);
    }
  }
  // The marker reader's own count, in case the walk above missed a scan.
  if (job->cinfo.input_scan_number > JpegScanLimit) ERREXIT(common, JERR_BAD_PROGRESSION);
  CheckDeadline(job);
}

std::uint8_t Scale(unsigned value, unsigned k) {
  return static_cast<std::uint8_t>((value * k + 127) / 255);
}

// Four-component files are taken as Adobe writes them, inverted (a stored 255 is no ink), with
// or without the Adobe marker, as libjpeg-turbo's own tools do.
void CmykToRgb(const JSAMPLE* source, std::uint8_t* target, int width) {
  for (int x = 0; x < width; ++x, source += 4, target += 3) {
    const unsigned k = source[3];
    target[0] = Scale(source[0], k);
    target[1] = Scale(source[1], k);
    target[2] = Scale(source[2], k);
  }
}

// The fewest eighths of the natural size that still reach the wanted size, or all eight for a
// picture smaller than that. The scaled picture shares the memory limit with libjpeg's buffers.
void ChooseScale(JpegJob* job) {
  jpeg_decompress_struct* cinfo = &job->cinfo;
  cinfo->scale_denom = 8;
  for (unsigned eighths = 1; eighths <= 8; ++eighths) {
    cinfo->scale_num = eighths;
    jpeg_calc_output_dimensions(cinfo);
    if (cinfo->output_width >= static_cast<JDIMENSION>(job->atLeastWidth) &&
        cinfo->output_height >= static_cast<JDIMENSION>(job->atLeastHeight)) {
      break;
    }
  }
  const unsigned long long bytes =
      static_cast<unsigned long long>(cinfo->output_width) * cinfo->output_height * 3;
  if (bytes >= static_cast<unsigned long long>(JpegMemoryLimit)) {
    ERREXIT(cinfo, JERR_NO_BACKING_STORE);
  }
  cinfo->mem->max_memory_to_use = JpegMemoryLimit - static_cast<long>(bytes);
  job->storedWidth = static_cast<int>(cinfo->output_width);
  job->storedHeight = static_cast<int>(cinfo->output_height);
}

// libjpeg is called only from the two stages below. Each returns 0 or the message code of
// libjpeg's error. The first reads the header and settles the sizes, so that the picture can be
// made before the second decodes into it.
int ReadJpegHeader(JpegJob* job) {
  jpeg_decompress_struct* cinfo = &job->cinfo;
  cinfo->err = jpeg_std_error(&job->error.pub);
  job->error.pub.error_exit = JpegFail;
  job->error.pub.emit_message = JpegMessage;
  job->error.pub.output_message = JpegIgnoreOutput;
  if (setjmp(job->error.jump)) {
    job->failure = job->error.pub.msg_code;
    return job->failure;
  }
  jpeg_create_decompress(cinfo);
  cinfo->mem->max_memory_to_use = JpegMemoryLimit;
  job->progress.progress_monitor = JpegMonitor;
  cinfo->progress = &job->progress;
  job->source.pub.init_source = JpegInitSource;
  job->source.pub.fill_input_buffer = JpegFillInput;
  job->source.pub.skip_input_data = JpegSkipInput;
  job->source.pub.resync_to_restart = jpeg_resync_to_restart;
  job->source.pub.term_source = JpegTermSource;
  cinfo->src = &job->source.pub;
  const std::uint64_t size = job->source.input->KnownSize();
  if (size != JpegInput::UnknownSize && size > JpegByteLimit) ERREXIT(cinfo, JERR_IMAGE_TOO_BIG);
  jpeg_save_markers(cinfo, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(cinfo, TRUE);
  for (jpeg_saved_marker_ptr marker = cinfo->marker_list; marker != nullptr;
       marker = marker->next) {
    if (marker->data_length >= XmpSignature.size() &&
        std::memcmp(marker->data, XmpSignature.data(), XmpSignature.size()) == 0) {
      job->xmp = marker->data;
      job->xmpLength = marker->data_length;
      break;
    }
  }
  // No camera or editor writes arithmetic coding, and its decoder spends the same on a block
  // whatever the data, several times what Huffman's empty scans cost.
  if (cinfo->arith_code) ERREXIT(cinfo, JERR_ARITH_NOTIMPL);

  job->naturalWidth = static_cast<int>(cinfo->image_width);
  job->naturalHeight = static_cast<int>(cinfo->image_height);
  if (cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK) {
    cinfo->out_color_space = JCS_CMYK;
    job->channels = 4;
  } else {
    cinfo->out_color_space = JCS_RGB;
    job->channels = 3;
  }
  if (!job->scaled) {
    job->storedWidth = std::min(job->naturalWidth, job->visibleWidth);
    job->storedHeight = std::min(job->naturalHeight, job->visibleHeight);
    return 0;
  }
  ChooseScale(job);
  return 0;
}

int DecodeJpegRows(JpegJob* job) {
  jpeg_decompress_struct* cinfo = &job->cinfo;
  if (setjmp(job->error.jump)) {
    job->failure = job->error.pub.msg_code;
    return job->failure;
  }
  jpeg_start_decompress(cinfo);

  // Upsampled chroma at the crop's right edge would be replicated instead of read from the next
  // column, so the crop keeps a margin of one iMCU and only the visible part is kept.
  const auto align = static_cast<JDIMENSION>(cinfo->min_DCT_scaled_size * cinfo->max_h_samp_factor);
  JDIMENSION cropWidth = static_cast<JDIMENSION>(job->storedWidth) + align;
  if (cropWidth < cinfo->output_width) {
    JDIMENSION xoffset = 0;
    jpeg_crop_scanline(cinfo, &xoffset, &cropWidth);
  }

  // RGB rows as wide as the picture's go straight into it; others pass through one row of
  // libjpeg's own.
  const bool direct =
      job->channels == 3 && cinfo->output_width == static_cast<JDIMENSION>(job->storedWidth);
  JSAMPARRAY spare = nullptr;
  if (!direct) {
    spare = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                        cinfo->output_width * job->channels, 1);
  }
  while (cinfo->output_scanline < static_cast<JDIMENSION>(job->storedHeight)) {
    std::uint8_t* row = job->target + job->targetStride * cinfo->output_scanline;
    if (direct) {
      JSAMPROW rows[1] = {row};
      jpeg_read_scanlines(cinfo, rows, 1);
    } else if (jpeg_read_scanlines(cinfo, spare, 1) == 1) {
      if (job->channels == 3) {
        std::memcpy(row, spare[0], static_cast<std::size_t>(job->storedWidth) * 3);
      } else {
        CmykToRgb(spare[0], row, job->storedWidth);
      }
    }
  }
  return 0;
}

class JpegJobOwner {
 public:
  explicit JpegJobOwner(JpegJob& job) : job_(job) {}
  ~JpegJobOwner() { jpeg_destroy_decompress(&job_.cinfo); }
  JpegJobOwner(const JpegJobOwner&) = delete;
  JpegJobOwner& operator=(const JpegJobOwner&) = delete;

 private:
  JpegJob& job_;
};

class MemoryInput final : public JpegInput {
 public:
  explicit MemoryInput(std::span<const unsigned char> bytes) : bytes_(bytes) {}
  std::size_t Read(unsigned char* buffer, std::size_t size) override {
    if (offset_ >= bytes_.size()) return 0;
    const std::size_t count = std::min<std::size_t>(size, bytes_.size() - offset_);
    std::memcpy(buffer, bytes_.data() + offset_, count);
    offset_ += count;
    return count;
  }
  std::uint64_t Offset() const override { return offset_; }
  void SeekTo(std::uint64_t offset) override { offset_ = offset; }
  std::uint64_t KnownSize() const override { return bytes_.size(); }

 private:
  std::span<const unsigned char> bytes_;
  std::uint64_t offset_ = 0;
};

class SteadyClock final : public JpegClock {
 public:
  std::chrono::steady_clock::time_point Now() const noexcept override {
    return std::chrono::steady_clock::now();
  }
};

Picture Decode(JpegJob& job) {
  JpegJobOwner owner(job);
  if (ReadJpegHeader(&job) != 0) throw JpegError(job.failure);

  const PictureSize stored{job.storedWidth, job.storedHeight};
  Picture picture(job.scaled ? stored : PictureSize{job.naturalWidth, job.naturalHeight}, stored);
  if (job.xmp != nullptr) {
    picture.SetText(XmpDescription({reinterpret_cast<const char*>(job.xmp), job.xmpLength}));
  }
  if (picture.Empty()) return picture;
  job.target = picture.Row(0);
  job.targetStride = static_cast<std::size_t>(job.storedWidth) * 3;
  if (DecodeJpegRows(&job) != 0) throw JpegError(job.failure);
  return picture;
}

void Prepare(JpegJob& job, JpegInput& input, const JpegLimits& limits) {
  static const SteadyClock steady;
  std::memset(&job, 0, sizeof job);
  job.source.input = &input;
  job.source.job = &job;
  job.clock = limits.Clock != nullptr ? limits.Clock : &steady;
  job.budget = limits.Budget;
  job.error.refuseDamagedData = limits.RefuseDamagedData;
  job.deadline = (job.clock->Now() + JpegTimeLimit).time_since_epoch();
}

void SetVisible(JpegJob& job, PictureSize visible) {
  job.visibleWidth = std::max(visible.Width, 0);
  job.visibleHeight = std::max(visible.Height, 0);
}

void SetScaled(JpegJob& job, PictureSize atLeast) {
  job.scaled = true;
  job.atLeastWidth = std::max(atLeast.Width, 0);
  job.atLeastHeight = std::max(atLeast.Height, 0);
}

unsigned long long Price(JpegJob& job) {
  job.priceOnly = true;
  try {
    Decode(job);
  } catch (const JpegError&) {
    if (!job.priced) throw;
  }
  return job.price;
}

}  // namespace

Picture DecodeJpeg(JpegInput& input, PictureSize visible, const JpegLimits& limits) {
  JpegJob job;
  Prepare(job, input, limits);
  SetVisible(job, visible);
  return Decode(job);
}

Picture DecodeJpeg(std::span<const unsigned char> bytes, PictureSize visible,
                   const JpegLimits& limits) {
  MemoryInput input(bytes);
  return DecodeJpeg(input, visible, limits);
}

Picture DecodeJpegScaled(JpegInput& input, PictureSize atLeast, const JpegLimits& limits) {
  JpegJob job;
  Prepare(job, input, limits);
  SetScaled(job, atLeast);
  return Decode(job);
}

unsigned long long PriceJpeg(std::span<const unsigned char> bytes, PictureSize visible) {
  MemoryInput input(bytes);
  JpegJob job;
  Prepare(job, input, {});
  SetVisible(job, visible);
  return Price(job);
}

unsigned long long PriceJpegScaled(std::span<const unsigned char> bytes, PictureSize atLeast) {
  MemoryInput input(bytes);
  JpegJob job;
  Prepare(job, input, {});
  SetScaled(job, atLeast);
  return Price(job);
}

Picture DecodeJpegScaled(std::span<const unsigned char> bytes, PictureSize atLeast,
                         const JpegLimits& limits) {
  MemoryInput input(bytes);
  return DecodeJpegScaled(input, atLeast, limits);
}
