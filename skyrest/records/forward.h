#pragma once
// The records the client interfaces name. Each is defined in the header of its own service
// area; the interfaces only pass pointers to them.
//
// Keeping a record past the EventHandler call: inside the call, copy the record structure as
// plain memory and call its cloudCopy<X> on the copy (declared beside the record, such as
// cloudCopyRegionResponse in skyrest/records/reference_data.h). The copy then owns every text
// and array it points to (an empty text becomes null); cloudFree<X> releases them once, before
// the copy's storage goes, and leaves the pointers null. A list is kept element by element.

struct UserInfoResponse;
struct RegionResponse;
struct LoginResponse;
struct GetExternalShelvesResponse;
struct PrinterResponse;
struct MaterialResponse;
struct CountryResponse;
struct FileInfoResponse;
struct PrintHistoryResponse;
struct PrintProjectDetailResponse;
struct ProjectInfoResponse;
struct ModelInfoResponse;
struct GCodeInfoResponse;
struct ProgressResponse;
struct AddPrinterResponse;
struct PrinterDetailResponse;
struct MessageCountResponse;
struct MessageListResponse;
struct PrintTaskResponse;
struct TokenResponse;
struct ReasonResponse;
struct PrinterStatusResponse;
struct SlicerConfigResponse;
struct MultiBoxInfoResponse;
struct AccessTokenResponse;
struct PrintOptionsResponse;
struct EngineVersion;
struct UpdateResponse;
struct TaskListResponse;
struct SlicerFileInfoResponse;
struct SendFileToPrintersResponse;
struct PrinterToolResponse;

// Records of the host, passed through unchanged.
struct PrinterFilter;
struct BatchPrintTask;
struct AmsBoxMapping;

// The transfer handle returned by uploadFile and downloadFile.
class Ctrl;
