/*
 * Supplies JSON texts for the print-job records and the helpers that send a record through
 * reading, the host's copy and writing. A test hands a text to keptAndWritten or
 * keptListAndWritten together with the copy and release functions of the record, and compares the
 * result with normalised of the same text. Larger texts are joined from smaller ones when the
 * program starts, so a part has to be defined above the texts that use it: kAdvancedControl before
 * kSliceParam and kSliceResult, and these before kProjectInfo.
 */
#pragma once
// Full replies of the print-job records, every member set to a value that only its own type
// and place keep: unsigned members above 2^31, signed ones negative, 64-bit ones beyond 32
// bits, floats exact in single precision, doubles that are not. A record read from one, kept
// by the host's copy after the reply is released and written back as JSON, must give the same
// document: every key, its place and its value. A shallow copy shows as a use after free.

#include "service/load_reply.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value_from.hpp>

#include <string>
#include <vector>

namespace printjobtest {

// The two bott records have z_up_speed where the two normal records have up_speed, and the key is
// spelled pading in all four. The numbers differ throughout, so a value that lands in the wrong
// one of the four shows in the written text.
inline std::string const kAdvancedControl =
    R"({"multi_state_used":1,"transition_layercount":4000000000,)"
    R"("bott_0":{"down_speed":1.5,"height":2.5,"z_up_speed":3.5,"pading":4},)"
    R"("bott_1":{"down_speed":5.5,"height":6.5,"z_up_speed":7.5,"pading":8},)"
    R"("normal_0":{"down_speed":9.5,"height":10.5,"up_speed":11.5,"pading":12},)"
    R"("normal_1":{"down_speed":13.5,"height":14.5,"up_speed":15.5,"pading":4000000016}})";

// Floating members need a fraction that single precision holds exactly, such as 0.0625 or 0.375. A
// value like 0.05 would come back from a float with extra digits, and a whole number such as 6
// would be parsed as an integer but written back from a float in exponent form, so the texts would
// differ.
inline std::string const kSliceParam =
    R"({"anti_count":3000000001,"bott_layers":2,"estimate":3,"material_tid":4,"machine_tid":5,"layers":6,)"
    R"("support_material_auto":7,"bott_time":8.5,"size_x":9.25,"size_y":10.5,"size_z":11.75,)"
    R"("zdown_speed":12.5,"zup_speed":13.5,"zup_height":14.5,"zthick":0.0625,"exposure_time":16.5,)"
    R"("off_time":17.5,"supplies_usage":18.5,"layer_height":0.125,"fill_density":20.5,)"
    R"("filament_retract_length":21.5,"bed_temperature":60.5,"temperature":210.5,"perimeters":3.5,)"
    R"("perimeter_extrusion_width":0.375,"travel_speed":150.5,"perimeter_speed":40.5,"padding":2.5,)"
    R"("machine_name":"sp-machine","material_name":"sp-material","sliced_md5":"sp-md5","image_id":"sp-image",)"
    R"("brim_type":"sp-brim","filament_type":"sp-filament","printer_settings_id":"sp-settings",)"
    R"("advanced_control":)" + kAdvancedControl + R"(,"machine_param":{"name":"sp-machine-param"}})";

// Shares many keys with kSliceParam, but in another order and with other values. Its texts start
// with sr- and those of kSliceParam with sp-, so a mix-up of the two inside kProjectInfo is
// visible.
inline std::string const kSliceResult =
    R"({"anti_count":1,"bott_layers":2,"estimate":3,"layers":4,"machine_tid":5,"material_tid":4000000006,)"
    R"("zdown_speed":7.5,"padding":8.5,"zthick":0.0625,"zup_height":10.5,"zup_speed":11.5,"bott_time":12.5,)"
    R"("size_x":13.5,"size_y":14.5,"off_time":15.5,"size_z":16.5,"supplies_usage":17.5,"exposure_time":18.5,)"
    R"("material_type":"sr-type","sliced_md5":"sr-md5","material_name":"sr-material","material_unit":"sr-unit",)"
    R"("machine_name":"sr-machine","image_id":"sr-image","advanced_control":)" + kAdvancedControl + "}";

// An array of two records, the form that keptListAndWritten reads. The second has its own values
// in each member, so an element read twice or written over shows. The first create_time,
// 4294967295, is the largest unsigned 32-bit number.
inline std::string const kPrintTasks =
    R"([{"id":3000000001,"taskid":2,"user_id":3,"printer_id":4,"gcode_id":5,"model":6,"estimate":7,"pause":8,)"
    R"("progress":99,"print_status":10,"slice_status":11,"project_type":12,"create_time":4294967295,)"
    R"("end_time":14,"reason":15,"machine_type":16,"img":"t1-img","material":"t1-material",)"
    R"("localtask":"t1-local","source":"t1-source","key":"t1-key","type":"t1-type","printer_name":"t1-printer",)"
    R"("machine_name":"t1-machine","gcode_name":"t1-gcode"},)"
    R"({"id":21,"taskid":22,"user_id":23,"printer_id":24,"gcode_id":25,"model":26,"estimate":27,"pause":28,)"
    R"("progress":29,"print_status":30,"slice_status":31,"project_type":32,"create_time":33,"end_time":34,)"
    R"("reason":35,"machine_type":36,"img":"t2-img","material":"t2-material","localtask":"t2-local",)"
    R"("source":"t2-source","key":"t2-key","type":"t2-type","printer_name":"t2-printer",)"
    R"("machine_name":"t2-machine","gcode_name":"t2-gcode"}])";

// Here the times need signed 64-bit members: -5000000000 and 9000000000 both lie outside 32 bits.
// In this list reason is a text, while in kPrintTasks it is a number.
inline std::string const kPrintHistory =
    R"([{"printerID":4000000000,"id":2,"task_id":3,"print_status":-4,"create_time":-5000000000,)"
    R"("end_time":9000000000,"reason":"h1-reason","printer_name":"h1-printer","gcode_name":"h1-gcode",)"
    R"("img":"h1-img"},)"
    R"({"printerID":11,"id":12,"task_id":13,"print_status":14,"create_time":15,"end_time":16,)"
    R"("reason":"h2-reason","printer_name":"h2-printer","gcode_name":"h2-gcode","img":"h2-img"}])";

// Ends with the whole of kSliceParam as a nested record. Both levels have estimate, bott-like
// counters aside, and also padding, image or machine texts of their own, told apart by the
// prefixes pd- and sp-.
inline std::string const kPrintDetail =
    R"({"id":4000000001,"machine_type":-2,"progress":-3,"project_type":4,"create_time":5000000000,)"
    R"("end_time":-6,"total_layers":7,"estimate":8,"supplies_usage":9.5,"padding":4000000010,)"
    R"("reason":"pd-reason","material_unit":"pd-unit","print_size":"10x10x5","gcode_name":"pd-gcode",)"
    R"("machine_name":"pd-machine","type":"pd-type","key":"pd-key","img":"pd-img","slice_param":)" +
    kSliceParam + "}";

// desc and description are two separate members with different texts, as are image_id here and the
// image_id inside slice_param.
inline std::string const kGCodeInfo =
    R"({"id":4000000001,"user_id":2,"model":3,"progress":4,"machine_class":5,"create_time":4294967295,)"
    R"("end_time":7,"timestamp":8,"status":9,"counts":10,"size":11,"task_id":12,"code":13,"panding":14,)"
    R"("name":"gc-name","key":"gc-key","img":"gc-img","description":"gc-description","source":"gc-source",)"
    R"("hollow_param":"gc-hollow","punching_param":"gc-punching","image_id":"gc-image",)"
    R"("bucket_id":"gc-bucket","sliced_id":"gc-sliced","type":"gc-type","desc":"gc-desc",)"
    R"("dispatch_id":"gc-dispatch","nonce":"gc-nonce","machine_name":"gc-machine","slice_param":)" +
    kSliceParam + "}";

// size is the largest unsigned 32-bit number and create_time a negative one beyond 32 bits.
// Similar keys, such as thumbnail and thumbnail_nonce, have different texts so that one cannot
// stand in for the other.
inline std::string const kModelInfo =
    R"({"id":4000000001,"size":4294967295,"status":3,"name_counts":4,"img_status":5,"origin_post_id":6,)"
    R"("file_type":7,"source_user_upload_id":8,"is_parse":1,"panding":10,"create_time":-5000000000,)"
    R"("md5":"m-md5","thumbnail":"m-thumbnail","old_filename":"m-old","file_extension":"m-ext",)"
    R"("url":"m-url","thumbnail_nonce":"m-thumbnail-nonce","sliceparse_nonce":"m-slice-nonce"})";

inline std::string const kProjectInfo =
    R"({"progress":-1,"print_status":2,"printer_monitor":3,"reason_id":-4,"slice_status":5,"project_type":6,)"
    R"("pause":7,"task_mode":8,"gcode_id":4294967295,"id":3000000010,"post_id":11,"machine_type":12,)"
    R"("print_speed_mode":13,"fan_speed_pct":-14,"print_speed_pct":15,"aux_fan_speed_pct":16,)"
    R"("box_fan_level":17,"is_feedback":1,"objects_skip_number":19,"z_thick":0.05,)"
    R"("create_time":1700000000.5,"end_time":1700003600.25,"gcode_name":"pi-gcode",)"
    R"("machine_name":"pi-machine","img":"pi-img","reason":"pi-reason","post_title":"pi-title",)"
    R"("printer_name":"pi-printer","type":"pi-type","key":"pi-key","material":"pi-material",)"
    R"("total_time":"2h 5m","material_unit":"g \u00e9","fan_limit":[-1,50,100],)"
    R"("auto_operation":[{"name":"ao-1","status":1,"padding":-2},{"name":"ao-2","status":3,"padding":4}],)"
    R"("monitor":[{"name":"mo-1","status":5,"padding":6}],)"
    R"("print_speed_model_des":[{"title":"ps-1","print_speed_model_des":"pd-1"},)"
    R"({"title":"ps-2","print_speed_model_des":"pd-2"}],)"
    R"("device_message":{"task_mode":-1,"curr_layer":2,"total_layers":3,"dual_platform_mode_enable":4,)"
    R"("remain_time":0.1,"model_hight":0.2,"supplies_usage":0.3,"progress":0.4,"z_thick":0.05,)"
    R"("anti_count":2.5,"print_time":0.7,"timestamp":1700000000123.5,"taskid":"dm-task",)"
    R"("filename":"dm-file","compensation_layers":"dm-layers","settings":{"on_time":0.11,"off_time":0.12,)"
    R"("bottom_time":0.13,"bottom_layers":6.5,"z_up_height":0.15,"z_up_speed":0.16,"z_down_speed":0.17}},)"
    R"("slice_param":)" + kSliceParam + R"(,"slice_result":)" + kSliceResult +
    R"(,"set_limit":{"bott_layers":[1.1,2.2],"bott_time":[3.3],"exposure_time":[4.4,5.5,6.6],"off_time":[],)"
    R"("field_4":"sl-4","field_3":"sl-3"},)"
    R"("multi_color_box_dry_status":{"id":-1,"temp":45,)"
    R"("drying_status":{"status":1,"target_temp":55,"duration":120,"remain_time":4000000000}},)"
    R"("temp":{"curr_hotbed_temp":60,"curr_nozzle_temp":-215,"target_hotbed_temp":65,"target_nozzle_temp":220,)"
    R"("limit":{"hotbed_temp_limit":[0,110],"nozzle_temp_limit":[180,300]}}})";

// The data goes in as it is, without quotes or checks, so it has to be complete JSON: an object
// for one record, an array for a list.
inline std::string reply(std::string const& data) { return R"({"code":1,"msg":"ok","data":)" + data + "}"; }

// The fixture as the writer would give it back: the same document, normalised.
inline std::string normalised(std::string const& json) { return boost::json::serialize(boost::json::parse(json)); }

// Reads the record, keeps the host's copy, releases the reply, and writes the copy.
template <typename T>
std::string keptAndWritten(std::string const& data, void (*copy)(T*), void (*release)(T*)) {
  // Declared outside the inner block so that it outlives the reply it is filled from.
  T kept;
  {
    LoadedReply<T> loaded(reply(data));
    // The assignment takes over the pointers of the reply; copy then reads through them and puts
    // its own blocks in their place. Both steps have to happen before the inner block ends and the
    // reply is gone.
    kept = loaded.data();
    copy(&kept);
  }
  // Writing comes before release, because value_from reads the texts and arrays that release
  // frees. The resulting string holds its own characters and can be returned afterwards.
  std::string written = boost::json::serialize(boost::json::value_from(kept));
  release(&kept);
  return written;
}

// The same for every element of a list reply.
template <typename T>
std::string keptListAndWritten(std::string const& data, void (*copy)(T*), void (*release)(T*)) {
  std::vector<T> kept;
  {
    LoadedReply<std::vector<T>> loaded(reply(data));
    // Copying the vector gives new elements but not new texts, so each element still needs its own
    // call of copy while the reply is alive.
    kept = loaded.data();
    for (auto& element : kept) copy(&element);
  }
  boost::json::array written;
  for (auto& element : kept) {
    // The JSON value keeps its own copy of the texts, so the element can be released at once. An
    // empty list skips both loops and gives [].
    written.push_back(boost::json::value_from(element));
    release(&element);
  }
  return boost::json::serialize(written);
}

}  // namespace printjobtest
